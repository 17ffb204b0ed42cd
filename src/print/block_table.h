#pragma once

#include "print/print_key.h"

#include <array>
#include <vector>

// The label strips of a terminal and its four modules, telephone first. Each
// module's strips start at the key its skin slot's keys start at (the face's
// code offset) and follow each other; moduleLefts are the left edges of the
// modules' pictures in the print dialog. The table holds every strip; the
// first record's BlockCount says how many.
std::vector<TPrintKey> BuildBlockTable(int terminal, const std::array<int, 4>& modules,
                                       const std::array<int, 4>& moduleLefts);
