#pragma once

#include <QString>

// Where the program finds its files. Folder names end with "/".
namespace Folders {

// The folder of the running executable.
QString ExecutableFolder();
// The executable's file name without extension ("lindar").
QString ExecutableBaseName();
// Skins, sounds, language files, help pages and the print library: the
// executable's folder when it holds LindarLg.eng, else <exe>/../share/lindar/.
// The environment variable LINDAR_INSTALL_DIR overrides it (tests, tools).
QString InstallFolder();
// The user's application data folder (XDG data home), or empty.
QString AppDataPath();
// AppDataPath() + "K7 Varnostel a.s./Torva Lindar/" + name + "/"; the
// executable's folder when there is no application data folder.
QString DataFolderOf(const QString& name);
// Creates the folder with its missing parents, owner-only (0700) for the ones made.
bool MakePrivateFolder(const QString& path);
// The path of the file `name` in folder in any letter case, the exact name
// first; empty when there is none.
QString FindFileAnyCase(const QString& folder, const QString& name);

// Tests point the executable folder at a fixture.
void SetExecutableFolderForTests(const QString& folder);

} // namespace Folders
