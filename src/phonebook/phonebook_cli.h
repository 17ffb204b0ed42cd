#pragma once

#include <QStringList>

// The phone book from the command line, for backups and scripts:
//   --phonebook-export [DIR]   writes the text files (into DIR or the phone book folder)
//   --phonebook-import [DIR]   replaces the tables with the text files; asks nothing,
//                              but refuses (changing nothing) when one is missing
//   --phonebook-lookup NUMBER  prints the caller name as the list windows show it
//   --help, -h                 prints the usage
// A folder that does not exist is an error. args are the whole command line,
// the program first. *handled is false when none of these options is present
// (then nothing is done); else the result is the process's exit code: 0 done,
// 1 failed (or no name found, or a damaged table exported in part), 2 usage.
int RunPhoneBookCommand(const QStringList& args, bool* handled);
bool HasPhoneBookCommand(const QStringList& args);
// The phone book folder of this installation: Home of section Dbf of the
// settings in the data folder the registry names for the executable.
QString InstalledPhoneBookFolder(QString* error);
