// The main form's side of the queue windows.
#include "shell/main_form_queues.h"

#include "link/session.h"
#include "nls/nls.h"
#include "queues/queue_forms.h"
#include "queues/queues.h"
#include "shell/main_form.h"
#include "shell/main_form_terminal.h"

#include <QAction>
#include <QEvent>

TMainQueues::TMainQueues(TFMain* form) : QObject(form), form_(form) {
    setObjectName(QStringLiteral("Queues"));
    for (QAction* a : {form->frontsItem_, form->mainFronts_})
        form->Bind(a, [this] { Toggle(fronts_); });
    for (QAction* a : {form->heldsItem_, form->mainHelds_})
        form->Bind(a, [this] { Toggle(helds_); });
    for (QAction* a : {form->parksItem_, form->mainParks_})
        form->Bind(a, [this] { Toggle(parks_); });
    connect(&form->Nls(), &TNLS::LanguageApplied, this, [this] {
        for (TFQueue* w : std::initializer_list<TFQueue*>{fronts_, helds_, parks_})
            if (w) w->Translate();
    });
}

TMainQueues::~TMainQueues() {
    DestroyWindows();
}

void TMainQueues::Open() {
    if (queues_) return;
    // After the terminal's own handlers: the face sees each element first.
    queues_ = new TQueues(*form_->Terminal().Session, form_->Session().Link().Handlers, this);
}

void TMainQueues::CreateWindows() {
    Open();
    if (fronts_) return;
    fronts_ = new TFFront(*queues_, form_);
    helds_ = new TFHold(*queues_, form_);
    parks_ = new TFPark(*queues_, form_);
    form_->buttonWindows_[form_->frontsButton_] = fronts_.data();
    form_->buttonWindows_[form_->heldsButton_] = helds_.data();
    form_->buttonWindows_[form_->parksButton_] = parks_.data();
    for (QWidget* w : std::initializer_list<QWidget*>{fronts_, helds_, parks_})
        w->installEventFilter(this);
    form_->UpdateControls();
}

void TMainQueues::DestroyWindows() {
    if (!queues_) return;
    delete fronts_.data();
    delete helds_.data();
    delete parks_.data();
    delete std::exchange(queues_, nullptr);
    form_->UpdateControls();
}

void TMainQueues::Toggle(TFQueue* window) {
    if (!window) return;
    window->setVisible(!window->isVisible());
    if (window->isVisible()) window->raise();
    form_->UpdateControls();
}

bool TMainQueues::eventFilter(QObject* watched, QEvent* event) {
    // The buttons and menu items follow the windows however they are shown or closed.
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide) form_->UpdateControls();
    return QObject::eventFilter(watched, event);
}
