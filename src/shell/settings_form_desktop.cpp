// The settings dialog's page for the desktop: the global hot key that dials
// the selected text, and the company directory.
#include "common/key_capture.h"
#include "common/message_box.h"
#include "common/texts.h"
#include "link/dialog_parts.h"
#include "platform/virtual_keys.h"
#include "shell/settings_form.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

using LinkDialogs::Named;

void TFSet::BuildDesktop() {
    QWidget* p = TabSheetDesktop = Named<QWidget>(PageControl1, "TabSheetDesktop", 8970);
    PageControl1->addTab(p, QStringLiteral("Desktop"));
    GroupBoxSelection =
        Named<QGroupBox>(p, "GroupBoxSelection", 8971, QStringLiteral("Dial the selected text"));
    LabelSelectionKey =
        Named<QLabel>(GroupBoxSelection, "LabelSelectionKey", 8972, QStringLiteral("Hot key:"));
    HotKeySelection = Named<TKeyCapture>(GroupBoxSelection, "HotKeySelection");
    LabelSelectionKey->setBuddy(HotKeySelection);
    LabelSelectionState = Named<QLabel>(GroupBoxSelection, "LabelSelectionState", 8973,
                                        QStringLiteral("Not available on this desktop."));
    auto* sel = new QFormLayout(GroupBoxSelection);
    sel->addRow(LabelSelectionKey, HotKeySelection);
    sel->addRow(LabelSelectionState);

    GroupBoxDirectory =
        Named<QGroupBox>(p, "GroupBoxDirectory", 8974, QStringLiteral("Company directory (LDAP)"));
    auto* dir = new QFormLayout(GroupBoxDirectory);
    auto row = [this, dir](const char* label, int tag, const char* text, const char* edit) {
        auto* l = Named<QLabel>(GroupBoxDirectory, label, tag, QString::fromLatin1(text));
        auto* e = Named<QLineEdit>(GroupBoxDirectory, edit);
        l->setBuddy(e);
        dir->addRow(l, e);
        return e;
    };
    EditDirUri = row("LabelDirUri", 8975, "Server:", "EditDirUri");
    EditDirUri->setPlaceholderText(QStringLiteral("ldaps://ldap.example.com"));
    EditDirBase = row("LabelDirBase", 8976, "Search base:", "EditDirBase");
    EditDirFilter = row("LabelDirFilter", 8977, "Filter (%n: the number):", "EditDirFilter");
    EditDirNumber = row("LabelDirNumber", 8978, "Number attribute:", "EditDirNumber");
    EditDirName = row("LabelDirName", 8979, "Name attribute:", "EditDirName");
    EditDirBindDn = row("LabelDirBindDn", 8980, "Bind DN (empty: anonymous):", "EditDirBindDn");
    EditDirPass = row("LabelDirPass", 8981, "Password:", "EditDirPass");
    EditDirPass->setEchoMode(QLineEdit::Password);

    auto* col = new QVBoxLayout(p);
    col->addWidget(GroupBoxSelection);
    col->addWidget(GroupBoxDirectory);
    col->addStretch();
}

void TFSet::ConnectDesktop() {
    connect(HotKeySelection, &TKeyCapture::keyPressed, this, [this](int code) {
        const TSettingsRules::TClash clash = rules_.SetSelectionHotKey(code);
        if (!clash.Any()) {
            HotKeySelection->SetCode(code);
            return;
        }
        HotKeySelection->SetCode(rules_.Values().SelectionHotKey);
        if (clash.bare) {
            OpenMessage(this, TBoxKind::Warning, Text(8984).arg(VirtualKeys::Name(code)));
            return;
        }
        const QString other = clash.key >= 0 ? KeyName(clash.key) : rules_.Reserved()[clash.reserved].name;
        OpenMessage(this, TBoxKind::Warning, Text(8151).arg(VirtualKeys::Name(code), other));
    });
    for (QLineEdit* edit :
         {EditDirUri, EditDirBase, EditDirFilter, EditDirNumber, EditDirName, EditDirBindDn})
        connect(edit, &QLineEdit::textChanged, this, [this] {
            if (showing_) return;
            TDirectorySettings d = rules_.Values().Directory;
            d.Uri = EditDirUri->text();
            d.Base = EditDirBase->text();
            d.Filter = EditDirFilter->text();
            d.NumberAttribute = EditDirNumber->text();
            d.NameAttribute = EditDirName->text();
            d.BindDn = EditDirBindDn->text();
            rules_.SetDirectory(d);
        });
    connect(EditDirPass, &QLineEdit::textEdited, this,
            [this](const QString& text) { rules_.SetDirectoryPassword(text); });
    HotKeySelection->setPlaceholderText(Text(8155));
    EditDirPass->setPlaceholderText(Text(8982));
}

void TFSet::ShowDesktop() {
    const TSettingsEdit& v = rules_.Values();
    HotKeySelection->SetCode(v.SelectionHotKey);
    HotKeySelection->setEnabled(v.SelectionAvailable);
    LabelSelectionState->setVisible(!v.SelectionAvailable);
    const TDirectorySettings& d = v.Directory;
    const std::pair<QLineEdit*, const QString*> texts[] = {{EditDirUri, &d.Uri},
                                                           {EditDirBase, &d.Base},
                                                           {EditDirFilter, &d.Filter},
                                                           {EditDirNumber, &d.NumberAttribute},
                                                           {EditDirName, &d.NameAttribute},
                                                           {EditDirBindDn, &d.BindDn}};
    for (const auto& [edit, text] : texts)
        if (edit->text() != *text) edit->setText(*text);
}
