// The main form's language: the language object, the language submenus, and
// applying a language to the main window, its menus and the other windows.
#include "shell/main_form.h"

#include "common/message_box.h"
#include "common/texts.h"
#include "nls/form_translator.h"
#include "nls/nls.h"
#include "shell/help_window.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

void TFMain::CreateLanguage() {
    nls_ = new TNLS(this);
    SetTextProvider([nls = QPointer<TNLS>(nls_)](int n) { return nls ? nls->Text(n) : QString(); });
    // The submenu holders are commands of their own: enabled by the settings.
    Bind(languageItem_, [] {});
    Bind(mainLanguage_, [] {});
}

void TFMain::ChooseHelpFile() {
    helpFile_ = TNLS::HelpFileFor(nls_->Folder(), settings_.Lang);
}

void TFMain::BuildLanguageMenu() {
    if (!mainLanguageMenu_) {
        mainLanguageMenu_ = new QMenu(this);
        mainLanguageMenu_->setObjectName(QStringLiteral("LanguageSel"));
        mainLanguage_->setMenu(mainLanguageMenu_);
    }
    languageMenu_->setObjectName(QStringLiteral("PopupLanguageMenu"));
    mainLanguageMenu_->clear();
    languageMenu_->clear();
    for (const QString& code : TNLS::Languages(nls_->Folder())) {
        for (QMenu* menu : {mainLanguageMenu_, languageMenu_}) {
            // The caption is the plain code: no accelerator is added.
            QAction* item = menu->addAction(code);
            item->setCheckable(true);
            item->setChecked(code == settings_.Lang);
            Bind(item, [this, code] { ApplyLanguage(code, false); });
        }
    }
}

void TFMain::ApplyLanguage(const QString& asked, bool startup) {
    const QString wanted = asked; // asked may be the setting this changes
    // A language without a file would leave every text blank: English stands in.
    QString code = wanted;
    nls_->SetLanguage(code);
    const bool missing = nls_->FilePath().isEmpty() && code != u"eng";
    if (missing) {
        code = QStringLiteral("eng");
        nls_->SetLanguage(code);
    }
    for (QMenu* menu : {mainLanguageMenu_, languageMenu_})
        if (menu)
            for (QAction* item : menu->actions())
                item->setChecked(item->text() == code);
    settings_.Lang = code;
    nls_->LoadTexts();
    if (missing && !toldLanguageFiles_.contains(wanted)) {
        toldLanguageFiles_ << wanted;
        OpenMessage(this, TBoxKind::Warning, Text(297).arg(wanted));
    }
    // A language file that cannot be read is told once, in words.
    const QString error = nls_->FileError();
    if (!error.isEmpty() && !toldLanguageFiles_.contains(nls_->FilePath())) {
        toldLanguageFiles_ << nls_->FilePath();
        QString intro = Text(296);
        if (intro.isEmpty()) intro = QStringLiteral("The language file cannot be read:");
        OpenMessage(this, TBoxKind::Warning,
                    intro + QStringLiteral("\n\n") + nls_->FilePath() + u'\n' + error);
    }
    TranslateForm(*nls_, this, false);
    TranslateMenu(*nls_, mainMenu_->actions());
    TranslateMenu(*nls_, popupMenu_->actions());
    // The face's menus, once the face has made them.
    for (const char* name : {"PopupMenuLab", "PopupMenuImgFce", "PopupMenuImgDss"})
        if (auto* menu = findChild<QMenu*>(QLatin1String(name))) TranslateMenu(*nls_, menu->actions());
    nls_->CloseFile();
    ChooseHelpFile();
    if (help_) help_->SetFile(helpFile_);
    UpdateControls();
    // The phone book, the link window, the model, the session windows and the
    // terminal keys follow.
    emit nls_->LanguageApplied(startup);
}
