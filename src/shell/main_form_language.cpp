// The main form's language: the language object, the language submenus, and
// applying a language to the main window, its menus and the other windows.
#include "shell/main_form.h"

#include "nls/form_translator.h"
#include "nls/nls.h"
#include "shell/help_window.h"
#include "shell/texts.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

void TFMain::CreateLanguage() {
    Nls = new TNLS(this);
    SetTextProvider([nls = QPointer<TNLS>(Nls)](int n) { return nls ? nls->Text(n) : QString(); });
    // The submenu holders are commands of their own: enabled by the settings.
    Bind(PopupLanguage, [] {});
    Bind(MenuLanguage, [] {});
}

void TFMain::ChooseHelpFile() {
    HelpFile = TNLS::HelpFileFor(Nls->Folder(), Settings.Lang);
}

void TFMain::BuildLanguageMenu() {
    if (!LanguageSel) {
        LanguageSel = new QMenu(this);
        LanguageSel->setObjectName(QStringLiteral("LanguageSel"));
        MenuLanguage->setMenu(LanguageSel);
    }
    PopupLanguageMenu->setObjectName(QStringLiteral("PopupLanguageMenu"));
    LanguageSel->clear();
    PopupLanguageMenu->clear();
    for (const QString& code : TNLS::Languages(Nls->Folder())) {
        for (QMenu* menu : {LanguageSel, PopupLanguageMenu}) {
            // The caption is the plain code: no accelerator is added.
            QAction* item = menu->addAction(code);
            item->setCheckable(true);
            item->setChecked(code == Settings.Lang);
            Bind(item, [this, code] { ApplyLanguage(code, false); });
        }
    }
}

void TFMain::ApplyLanguage(const QString& code, bool startup) {
    for (QMenu* menu : {LanguageSel, PopupLanguageMenu})
        if (menu)
            for (QAction* item : menu->actions())
                item->setChecked(item->text() == code);
    Settings.Lang = code;
    Nls->SetLanguage(code);
    Nls->LoadTexts();
    TranslateForm(*Nls, this, false);
    TranslateMenu(*Nls, MainMenu->actions());
    TranslateMenu(*Nls, PopupMenu1->actions());
    // The face's menus, once the face has made them.
    for (const char* name : {"PopupMenuLab", "PopupMenuImgFce", "PopupMenuImgDss"})
        if (auto* menu = findChild<QMenu*>(QLatin1String(name))) TranslateMenu(*Nls, menu->actions());
    Nls->CloseFile();
    ChooseHelpFile();
    if (help_) help_->SetFile(HelpFile);
    UpdateControls();
    // The phone book, the link window, the model, the session windows and the
    // terminal keys follow.
    emit Nls->LanguageApplied(startup);
}
