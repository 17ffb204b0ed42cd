#include "terminal/features.h"

#include <algorithm>
#include <iterator>

namespace Features {

namespace {

constexpr bool OfferedByRange(int f) {
    return (f <= 53) || f == 55 || f == 59 || f == 68 || (f >= 73 && f <= 108) || f == 111 || f == 112 ||
           f == 114 || (f >= 116 && f <= 124);
}

constexpr int kNever[] = {27, 35, 36, 49, 53, 72, 101, 102, 103, 108, 112, 114};
constexpr int kSmall[] = {23, 25, 29, 106, 107, 111};

} // namespace

bool Offered(int feature) {
    return feature >= 0 && feature < kFeatureCount && OfferedByRange(feature);
}

bool NeverListed(int feature) {
    return std::find(std::begin(kNever), std::end(kNever), feature) != std::end(kNever);
}

bool MissingOnSmallModel(int feature) {
    return std::find(std::begin(kSmall), std::end(kSmall), feature) != std::end(kSmall);
}

const TFunctionName kFunctionNames[] = {
    {120000, 0},  {120001, 1},  {120002, 2},  {120003, 12}, {120004, 13}, {120006, 16}, {120005, 14},
    {120007, 15}, {120008, 17}, {120009, 18}, {120010, 19}, {120011, 20}, {120014, 31}, {120015, 39},
    {121000, 21}, {121001, 22}, {121002, 23}, {121003, 24}, {121004, 25}, {121005, 26}, {121006, 27},
    {121007, 28}, {121008, 29}, {121009, 30}, {121011, 32}, {121012, 33}, {121013, 34}, {121014, 35},
    {121015, 36}, {121016, 37}, {121017, 38},
};
const int kFunctionNameCount = int(std::size(kFunctionNames));

} // namespace Features
