// The main form's side of the desktops.
#include "shell/main_form_desktop.h"

#include "common/message_box.h"
#include "common/texts.h"
#include "desktop/desktop.h"
#include "face/face_controller.h"
#include "face/skin_set.h"
#include "linesettings/short_forms.h"
#include "link/session.h"
#include "link/xml_form.h"
#include "phonebook_ui/dbf_form.h"
#include "platform/ini_file.h"
#include "shell/main_form.h"
#include "shell/main_form_queues.h"
#include "shell/main_form_records.h"
#include "shell/main_form_shorts.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace {

// A top-level window placed by the frame's position and the client's size.
class TWidgetPlace : public TPlacedWindow {
public:
    explicit TWidgetPlace(QWidget* w) : w_(w) {}
    TPlacement Current() const override {
        // A window never sized yet takes its layout's size when first shown.
        QSize size = w_->size();
        if (!w_->isVisible() && !w_->testAttribute(Qt::WA_Resized) && w_->sizeHint().isValid())
            size = w_->sizeHint().expandedTo(w_->minimumSize());
        return {w_->x(), w_->y(), size.width(), size.height(), w_->isVisible()};
    }
    QMargins Frame() const override {
        const QRect f = w_->frameGeometry(), g = w_->geometry();
        return {g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom()};
    }
    void Apply(const TPlacement& p, bool withPosition) override {
        if (withPosition) w_->move(p.Left, p.Top);
        w_->resize(p.Width, p.Height);
        w_->setVisible(p.Visible);
    }

protected:
    QWidget* w_;
};

// The phone face: its place only, and while a skin change parks it aside,
// the place it comes back to.
class TMainPlace final : public TWidgetPlace {
public:
    TMainPlace(QWidget* w, const TSkinSet& skins) : TWidgetPlace(w), skins_(skins) {}
    TPlacement Current() const override {
        TPlacement p = TWidgetPlace::Current();
        p.Left += Parked();
        return p;
    }
    void Apply(const TPlacement& p, bool withPosition) override {
        if (withPosition) w_->move(p.Left - Parked(), p.Top);
    }

private:
    int Parked() const { return skins_.Changing() ? 10000 : 0; }
    const TSkinSet& skins_;
};

struct TWindowEntry {
    const char* Section;
    TDesktopGroup Group;
    int DefaultTop;
    QWidget* (*Window)(TFMain& form);
};

// Every window a desktop places. A window that does not exist now is skipped.
const TWindowEntry kWindows[] = {
    {"XML", TDesktopGroup::Main, 50, [](TFMain& f) -> QWidget* { return f.LinkWindow(); }},
    {"Dbf", TDesktopGroup::Main, 100,
     [](TFMain& f) -> QWidget* { return f.Settings().Option(OptLocalDBF) ? f.PhoneBookWindow() : nullptr; }},
    {"Hist", TDesktopGroup::Session, 100, [](TFMain& f) -> QWidget* { return f.Records().History(); }},
    {"Acc", TDesktopGroup::Session, 100, [](TFMain& f) -> QWidget* { return f.Records().Accounts(); }},
    {"Log", TDesktopGroup::Session, 100, [](TFMain& f) -> QWidget* { return f.Records().Log(); }},
    {"Fronts", TDesktopGroup::Session, 100, [](TFMain& f) -> QWidget* { return f.Queues().Fronts(); }},
    {"Holds", TDesktopGroup::Session, 100, [](TFMain& f) -> QWidget* { return f.Queues().Helds(); }},
    {"Parks", TDesktopGroup::Session, 100, [](TFMain& f) -> QWidget* { return f.Queues().Parks(); }},
    // An ILL line has no personal short numbers to show.
    {"Personal", TDesktopGroup::Session, 100,
     [](TFMain& f) -> QWidget* { return f.Session().State().ILL ? nullptr : f.Shorts().Personal(); }},
    {"Shorts", TDesktopGroup::Session, 100, [](TFMain& f) -> QWidget* { return f.Shorts().Common(); }},
};

QList<QRect> ScreenAreas() {
    QList<QRect> areas;
    for (const QScreen* s : QGuiApplication::screens())
        areas << s->availableGeometry();
    return areas;
}

} // namespace

TMainDesktop::TMainDesktop(TFMain* form) : QObject(form), form_(form) {
    setObjectName(QStringLiteral("Desktops"));
    desktop_ = new TDesktop(form->DataFolder(), TIniFile(form->IniFileName()), this);
    desktop_->Screens = ScreenAreas;
    // Wayland places windows itself and tells no program where they are.
    desktop_->PositionsHonoured = !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    TFaceController* face = &form->Face();
    desktop_->Windows << TDesktopWindow{
        QStringLiteral("Set"), TDesktopGroup::Main, TPlacementKeys::TKind::PlaceOnly, QPoint(0, 0),
        [form, face] { return std::make_unique<TMainPlace>(form, face->Skins()); }};
    for (const TWindowEntry& e : kWindows)
        desktop_->Windows << TDesktopWindow{QLatin1String(e.Section), e.Group, TPlacementKeys::TKind::Window,
                                            QPoint(0, e.DefaultTop),
                                            [form, get = e.Window]() -> std::unique_ptr<TPlacedWindow> {
                                                QWidget* w = get(*form);
                                                return w ? std::make_unique<TWidgetPlace>(w) : nullptr;
                                            }};
    connect(desktop_, &TDesktop::mainPlaced, form, [form] { form->ChooseSkins(false); });
    form->Bind(form->loadDesktopItem_, [this] { OpenDialog(false); });
    form->Bind(form->saveDesktopItem_, [this] { OpenDialog(true); });
}

void TMainDesktop::Start() {
    desktop_->Start();
}

void TMainDesktop::SessionWindowsMade() {
    desktop_->LoadSessionWindows();
}

void TMainDesktop::SessionWindowsEnding() {
    // Whatever desktop was loaded, the next start restores these.
    if (!desktop_->SaveSessionWindows())
        qWarning("Lindar: the desktop %s could not be saved", qPrintable(desktop_->FileOf(QString())));
}

void TMainDesktop::Close() {
    if (!desktop_->Close())
        qWarning("Lindar: the desktop %s could not be saved", qPrintable(desktop_->FileOf(QString())));
}

void TMainDesktop::PrepareDialog(QFileDialog& dialog, const QString& folder) {
    dialog.setDefaultSuffix(QStringLiteral("dst"));
    dialog.setNameFilter(Text(501));
    dialog.setDirectory(folder);
    dialog.selectFile(QStringLiteral("*.dst"));
}

void TMainDesktop::OpenDialog(bool save) {
    if (dialog_) return;
    const QString workingFolder = QDir::currentPath();
    dialog_ = new QFileDialog(form_);
    dialog_->setObjectName(save ? QStringLiteral("SaveDialog1") : QStringLiteral("OpenDialog1"));
    dialog_->setAttribute(Qt::WA_DeleteOnClose);
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog_->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Qt's own question about overwriting runs a loop of its own; a desktop is
    // only window places, and the file is written whole or not at all.
    dialog_->setOption(QFileDialog::DontConfirmOverwrite);
    PrepareDialog(*dialog_, desktop_->Folder());
    connect(dialog_, &QFileDialog::fileSelected, this,
            [this, save](const QString& file) { Chosen(save, file); });
    connect(dialog_, &QDialog::finished, this, [this, workingFolder] {
        dialog_ = nullptr;
        QDir::setCurrent(workingFolder);
    });
    dialog_->open();
}

void TMainDesktop::Chosen(bool save, const QString& file) {
    if (!save) {
        desktop_->LoadDesktop(file);
        return;
    }
    if (desktop_->SaveDesktop(file)) return;
    QString text = Text(8950) + QStringLiteral("\n\n") + desktop_->FileOf(file);
    if (!desktop_->LastError().isEmpty()) text += u'\n' + desktop_->LastError();
    OpenMessage(form_, TBoxKind::Warning, text);
}
