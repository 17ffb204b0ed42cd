#pragma once

#include <QString>

class TPhoneBook;

// The phone book as seven text files in its folder: Firms.txt, Repres.txt,
// Contacts.txt, Nums.txt (one record a line, every field ended by ";") and
// Firms.txm, Repres.txm, Contacts.txm (memo blocks). 8-bit ANSI text.
// ";" inside a value is written as "," and a line break inside a value (memo
// texts aside) as a blank, so a line always holds its fields.

// Writes the seven files anew. False (with the reason) when a file cannot be written.
bool ExportPhoneBook(TPhoneBook& book, QString* error = nullptr);

// Replaces the phone book with the content of the text files (a missing file
// is skipped). The new tables are built aside and swapped in only when all
// was read and written; on failure the previous phone book stays as it was.
// Asks nothing: the caller asks first.
bool ImportPhoneBook(TPhoneBook& book, QString* error = nullptr);
