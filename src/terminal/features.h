#pragma once

// Exchange features a key can carry, and the terminal functions the catalogue lists.
namespace Features {

constexpr int kFeatureCount = 125;
constexpr int kFunctionCount = 40;

bool Offered(int feature);
// Features the catalogue never lists on their own place.
bool NeverListed(int feature);
// Features the small exchange models do not have.
bool MissingOnSmallModel(int feature);

// Terminal functions with their own names, in catalogue order.
struct TFunctionName {
    int text;
    int function;
};
extern const TFunctionName kFunctionNames[];
extern const int kFunctionNameCount;

} // namespace Features
