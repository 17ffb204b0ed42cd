#pragma once

#include <QString>

#include <functional>

// Numbered texts of the current language ("Text(n)"). The language support
// installs the provider; without one every text is empty.
using TTextProvider = std::function<QString(int)>;
void SetTextProvider(TTextProvider provider);
QString Text(int n);
