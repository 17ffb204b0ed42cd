#include "common/texts.h"

namespace {
TTextProvider& Provider() {
    static TTextProvider provider;
    return provider;
}
} // namespace

void SetTextProvider(TTextProvider provider) {
    Provider() = std::move(provider);
}

QString Text(int n) {
    return Provider() ? Provider()(n) : QString();
}
