#include "link/xml_form.h"

#include "nls/form_translator.h"
#include "nls/nls.h"

#include "link/login_form.h"
#include "link/xml_find_form.h"
#include "link/xml_open_form.h"
#include "link/xml_set_form.h"
#include "platform/code_page.h"
#include "platform/ini_file.h"
#include "platform/tag.h"
#include "shell/helpers.h"
#include "shell/main_form.h"
#include "shell/window_helpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

TFXML* FXML = nullptr;

namespace {
// The main form as the session owner.
class TMainFormHost : public TLinkHost {
public:
    int SessionHandle() const override { return FMain ? FMain->SessionHandle : -1; }
    QString LoginLine() const override { return FMain ? FMain->Settings.Line : QString(); }
    void LinkConnected(const QByteArray& version) override {
        if (FMain) FMain->LinkConnected(version);
    }
    void PbxInfoAnswered(const QByteArray& pbx, const QByteArray& ret) override {
        if (FMain) FMain->PbxInfoAnswered(pbx, ret);
    }
    void SessionOpened(int handle, const QByteArray& attr, int pos, const QByteArray& lineType,
                       const QByteArray& ret) override {
        if (FMain) FMain->SessionOpened(handle, attr, pos, lineType, ret);
    }
    void SessionClosed(const QByteArray& reason, bool wait) override {
        if (FMain) FMain->SessionClosed(reason, wait);
    }
};
} // namespace

TFXML::TFXML(QWidget* parent, TLinkHost* host) : QWidget(parent, Qt::Window) {
    FXML = this;
    setObjectName(QStringLiteral("FXML"));
    setWindowTitle(QStringLiteral("XML"));
    if (!host) {
        ownHost_ = std::make_unique<TMainFormHost>();
        host = ownHost_.get();
    }
    ToolBar1 = new QWidget(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    auto* bar = new QHBoxLayout(ToolBar1);
    bar->setContentsMargins(2, 2, 2, 2);
    SpeedButtonSet = new QToolButton(ToolBar1);
    SpeedButtonSet->setObjectName(QStringLiteral("SpeedButtonSet"));
    SpeedButtonSet->setText(QStringLiteral("Set"));
    SpeedButtonSet->setToolTip(QStringLiteral("Set"));
    SpeedButtonSet->setAutoRaise(true);
    SetTag(SpeedButtonSet, 7000);
    bar->addWidget(SpeedButtonSet);
    bar->addStretch();
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    ListBox1->setFont(font);
    ListBox1->setUniformItemSizes(true);
    ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(ListBox1);
    resize(520, 360);
    connect(SpeedButtonSet, &QToolButton::clicked, this, &TFXML::SpeedButtonSetClick);

    Link = new TLink(host, this);
    Link->Trace.OnLineAdded = [this](const QString& line) { AddTraceLine(line); };
    Link->Trace.OnFirstRemoved = [this] { delete ListBox1->takeItem(0); };
    Link->OnConnectFailed = [this](bool noLine) {
        if (noLine)
            ShowPbxSearch(true);
        else
            ShowOpenFailed();
    };
    if (FMain) FMain->LinkWindow = this;
    LoadLinkSettings();
    OpenLink(true);
    TranslateForm(this, true);
    // The link window lives for the whole run: follow language changes.
    if (TNLS* nls = TNLS::Instance())
        connect(nls, &TNLS::LanguageApplied, this, [this] { TranslateForm(this, true); });
}

TFXML::~TFXML() {
    CloseLink();
    SaveLinkSettings();
    if (FXML == this) FXML = nullptr;
}

void TFXML::LoadLinkSettings() {
    iniFile_ = FMain ? FMain->IniFileName : QString();
    if (!iniFile_.isEmpty()) {
        const TIniFile ini(iniFile_);
        Link->Settings.Read(ini);
    }
    Link->Trace.FilePath = FMain ? FMain->DataFolder + QStringLiteral("XML.trc") : QString();
    Link->ApplySettings();
}

void TFXML::SaveLinkSettings() {
    if (iniFile_.isEmpty()) return;
    TIniFile ini(iniFile_);
    ini.SetPrivate(true);
    Link->Settings.Write(ini);
    ini.UpdateFile();
}

void TFXML::LoadWindowPlace(const TIniFile& ini) {
    const QString s = QStringLiteral("XML");
    const int left = ini.ReadInteger(s, QStringLiteral("Left"), 0);
    const int top = ini.ReadInteger(s, QStringLiteral("Top"), 50);
    const int width = ini.ReadInteger(s, QStringLiteral("Width"), this->width());
    const int height = ini.ReadInteger(s, QStringLiteral("Height"), this->height());
    setGeometry(left, top, std::max(width, 100), std::max(height, 60));
    setVisible(ini.ReadBool(s, QStringLiteral("Visible"), false));
}

void TFXML::SaveWindowPlace(TIniFile& ini) const {
    const QString s = QStringLiteral("XML");
    ini.WriteBool(s, QStringLiteral("Visible"), isVisible());
    ini.WriteInteger(s, QStringLiteral("Left"), x());
    ini.WriteInteger(s, QStringLiteral("Top"), y());
    ini.WriteInteger(s, QStringLiteral("Width"), width());
    ini.WriteInteger(s, QStringLiteral("Height"), height());
}

void TFXML::AddTraceLine(const QString& line) {
    const int count = ListBox1->count();
    const bool followed = count == 0 || ListBox1->currentRow() == count - 1 || ListBox1->currentRow() < 0;
    ListBox1->addItem(line);
    FitListWidth(ListBox1);
    if (followed) ListBox1->setCurrentRow(ListBox1->count() - 1);
}

QHostAddress TFXML::SearchTarget() const {
    const QHostAddress a(Link->Settings.Broadcast.trimmed());
    return a.isNull() ? QHostAddress(QHostAddress::Broadcast) : a;
}

QWidget* TFXML::DialogOwner() {
    return FMain ? static_cast<QWidget*>(FMain) : this;
}

void TFXML::ShowOpenFailed() {
    Link->Connected = false;
    TFXmlOpen dialog(DialogOwner());
    dialog.Label2->setText(Link->Settings.IP);
    CenterForm(DialogOwner(), &dialog);
    const int result = dialog.exec();
    if (result == TFXmlOpen::mrRetry) {
        CloseLink();
        OpenLink(true);
    } else if (result == TFXmlOpen::mrYes) {
        ShowPbxSearch(false);
    }
}

void TFXML::ShowPbxSearch(bool first) {
    TFXmlFind dialog(DialogOwner(), SearchTarget());
    if (FMain)
        dialog.SetLogin(FMain->Settings.User, FMain->Settings.Pass, FMain->Settings.Line,
                        FMain->Settings.PbxUser);
    CenterForm(DialogOwner(), &dialog);
    const int result = dialog.exec();
    if (result == TFXmlFind::mrRetry) {
        CloseLink();
        Delay(1000);
        Link->Settings.IP = RemoveSpaces(dialog.MaskEditIP->text());
        if (FMain) {
            FMain->Settings.Line = dialog.EditLine->text();
            FMain->Settings.User = dialog.EditUser->text();
            FMain->SetLoginPassword(dialog.EditPass->text());
            FMain->Settings.PbxUser = dialog.CheckBoxPBX->isChecked();
            FMain->AutoOpen = true;
        }
        OpenLink(true);
    } else if (!first) {
        CloseLink();
        OpenLink(true);
    }
}

void TFXML::ShowLinkSettings(QWidget* owner) {
    QString host = Link->Settings.IP;
    TFXmlSet dialog(owner ? owner : this);
    TLinkSettings& s = Link->Settings;
    dialog.CheckBoxTrace->setChecked(s.Trace);
    dialog.CheckBoxTraceErase->setChecked(s.TraceErase);
    dialog.CheckBoxTerminal->setChecked(s.Terminal);
    dialog.CheckBoxLIVE->setChecked(s.ShowLive);
    dialog.MaskEditIP->setText(host);
    dialog.SetAddressLocked(FMain && FMain->SessionOpen);
    CenterForm(owner ? owner : this, &dialog);
    if (dialog.exec() == QDialog::Accepted) {
        s.Trace = dialog.CheckBoxTrace->isChecked();
        s.TraceErase = dialog.CheckBoxTraceErase->isChecked();
        s.Terminal = dialog.CheckBoxTerminal->isChecked();
        s.ShowLive = dialog.CheckBoxLIVE->isChecked();
        host = RemoveSpaces(dialog.MaskEditIP->text());
        Link->ApplySettings();
    }
    if (host != s.IP) {
        CloseLink();
        s.IP = host;
        OpenLink(true);
    }
}

void TFXML::closeEvent(QCloseEvent* e) {
    e->ignore();
    hide();
}

void TFXML::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    if (FMain) FMain->UpdateControls();
}

void TFXML::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (FMain) FMain->UpdateControls();
}

void TFXML::keyPressEvent(QKeyEvent* e) {
    // Keys of the window go to the phone face.
    if (FMain) {
        QKeyEvent copy(e->type(), e->key(), e->modifiers(), e->text(), e->isAutoRepeat(), ushort(e->count()));
        QCoreApplication::sendEvent(FMain, &copy);
        return;
    }
    QWidget::keyPressEvent(e);
}

void TFXML::SpeedButtonSetClick() { ShowLinkSettings(SpeedButtonSet); }
