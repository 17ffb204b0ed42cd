// The main form's side of the short numbers: the session's tables in the
// dispatch, and the personal and common windows over them.
#include "shell/main_form_shorts.h"

#include "linesettings/short_forms.h"
#include "linesettings/short_tables.h"
#include "link/session.h"
#include "shell/main_form.h"
#include "shell/main_form_terminal.h"
#include "terminal/terminal_session.h"
#include "terminal/unit_reader.h"

#include <QAction>
#include <QToolButton>

namespace {

constexpr std::pair<const char*, TShortKind> kElements[] = {{"SHORT", TShortKind::Personal},
                                                            {"MEM", TShortKind::Common}};

} // namespace

TMainShorts::TMainShorts(TFMain* form) : QObject(form), form_(form) {
    setObjectName(QStringLiteral("Shorts"));
    TTerminalSession& terminal = *form->Terminal().Session;
    tables_ = new TShortTables(terminal, this);
    connect(&terminal, &TTerminalSession::elementApplied, this, &TMainShorts::ElementApplied);
    TLink& link = form->Session().Link();
    for (const auto& [type, kind] : kElements)
        link.Handlers.SetHandler(type, [this, kind = kind](const QByteArray& text, const QByteArray& unit) {
            tables_->ProcessEntry(kind, TUnitReader(text, unit));
        });
    for (QAction* item : {form->personalsItem_, form->mainPersonals_})
        form->Bind(item, [this] { Toggle(per_); });
    for (QAction* item : {form->shortsItem_, form->mainShorts_})
        form->Bind(item, [this] { Toggle(common_); });
}

TMainShorts::~TMainShorts() {
    DestroyWindows();
    TLink& link = form_->Session().Link();
    for (const auto& [type, kind] : kElements)
        link.Handlers.SetHandler(type, nullptr);
}

TFPer* TMainShorts::Personal() const {
    return per_;
}

TFShorts* TMainShorts::Common() const {
    return common_;
}

void TMainShorts::Open() {
    if (!tables_->IsOpen()) tables_->Open();
}

void TMainShorts::CreateWindows() {
    CreateWindow(TShortKind::Personal);
    CreateWindow(TShortKind::Common);
}

void TMainShorts::CreateWindow(TShortKind kind) {
    Open();
    const bool personal = kind == TShortKind::Personal;
    if (personal ? bool(per_) : bool(common_)) return;
    TShortGrid* window = nullptr;
    if (personal)
        window = per_ = new TFPer(*tables_, form_);
    else
        window = common_ = new TFShorts(*tables_, form_);
    form_->buttonWindows_[personal ? form_->personalsButton_ : form_->shortsButton_] = window;
    connect(window, &TShortGrid::visibilityChanged, form_, [this] { form_->UpdateControls(); });
}

void TMainShorts::DestroyWindows() {
    delete per_.data();
    delete common_.data();
    tables_->Close();
}

void TMainShorts::ElementApplied(const TEventOutcome& out) {
    if (!out.ShortLists || !tables_->IsOpen()) return;
    tables_->ProcessList(TShortKind::Personal, out.ShortAct, out.Personals);
    tables_->ProcessList(TShortKind::Common, out.ShortAct, out.Shorts);
}

void TMainShorts::Toggle(TShortGrid* window) {
    if (!window) return;
    // An ILL line has no personal short numbers to show.
    const bool refused = window == per_ && form_->Session().State().ILL;
    window->setVisible(!window->isVisible() && !refused);
    if (window->isVisible()) window->raise();
    form_->UpdateControls();
}
