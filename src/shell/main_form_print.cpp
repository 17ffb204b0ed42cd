// The main form's key label printing: the "Print buttons" command and the
// print dialog over the phone face.
#include "shell/main_form.h"

#include "face/face_controller.h"
#include "platform/folders.h"
#include "platform/ini_file.h"
#include "platform/tag.h"
#include "print/print_form.h"
#include "print/print_library.h"
#include "shell/main_form_terminal.h"
#include "terminal/terminal_session.h"

#include <QAction>
#include <QLabel>

void TFMain::CreatePrintCommand() {
    Bind(printButtonsItem_, [this] { ShowPrintDialog(); });
}

void TFMain::UpdatePrintCommand() {
    // The telephones with label strips.
    const int t = TerminalType();
    printButtonsItem_->setEnabled(Available(printButtonsItem_) && (t == 0 || (t >= 4 && t <= 8)));
}

void TFMain::ShowPrintDialog() {
    if (findChild<TFPrint*>(QString(), Qt::FindDirectChildrenOnly)) return;
    TPrintFace face;
    const TSkinSet& skins = faceCtl_->Skins();
    for (int i = 0; i < TSkin::SlotCount; ++i)
        if (const QLabel* bg = skins.ImageBg(i)) face.backgrounds[size_t(i)] = {bg->pixmap(), bg->geometry()};
    for (const QLabel* label : face_->findChildren<QLabel*>())
        face.labels.push_back({label->objectName(), label->geometry(), label->text(), Tag(label)});
    const TLine& line = terminal_->Session->Pbx.Line;
    face.terminal = line.Terminal;
    face.modules = {line.Ext[0], line.Ext[1], line.Ext[2], line.Ext[3]};

    TPrintSettings print;
    ReadSettingsFrom(print, TIniFile(iniFileName_));
    auto* dialog = new TFPrint(this, face, Folders::InstallFolder(), print.PdfPath(dataFolder_));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    CenterForm(this, dialog);
    dialog->open();
}
