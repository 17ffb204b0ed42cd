#include "shell/settings_form.h"

#include "common/key_capture.h"
#include "common/message_box.h"
#include "common/texts.h"
#include "link/dialog_parts.h"
#include "nls/form_translator.h"
#include "platform/sound_player.h"
#include "platform/tag.h"
#include "platform/virtual_keys.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using LinkDialogs::Named;

// Speaker, Flash, TRF, Volume UP, Volume DOWN: the first key and the second of each.
const int TFSet::kHotKeyIndex[kHotKeyCount] = {0, 6, 3, 7, 4, 8, 1, 10, 2, 11};

namespace {
QWidget* Page(QTabWidget* pages, const char* name, int tag, const QString& caption) {
    auto* page = Named<QWidget>(pages, name, tag);
    pages->addTab(page, caption);
    return page;
}
} // namespace

TFSet::TFSet(const TSettingsEdit& values, const QStringList& menuLines, const QList<TReservedKey>& reserved,
             QWidget* parent)
    : QDialog(parent), rules_(values) {
    rules_.SetReserved(reserved);
    setObjectName(QStringLiteral("FSet"));
    SetTag(this, 7100);
    setWindowTitle(QStringLiteral("Set"));
    sound_ = new TSoundPlayer(this);
    PageControl1 = Named<QTabWidget>(this, "PageControl1");
    PageControl1->setUsesScrollButtons(false); // every page's tab in sight
    BuildContact();
    BuildPhone();
    BuildKeys();
    BuildSounds();
    BuildSkins();
    BuildTariff();
    BuildMenu(menuLines);
    BuildDesktop();

    // The buttons' box stands for a panel, so that its buttons are translated.
    ButtonBox = Named<QDialogButtonBox>(this, "PanelButtons");
    ButtonBox->setProperty("VclClass", QByteArray("TPanel"));
    BitBtnOk = LinkDialogs::Button(ButtonBox, "BitBtnOk", 1, QStringLiteral("OK"));
    BitBtnCanc = LinkDialogs::Button(ButtonBox, "BitBtnCanc", 2, QStringLiteral("Cancel"));
    ButtonBox->addButton(BitBtnOk, QDialogButtonBox::AcceptRole);
    ButtonBox->addButton(BitBtnCanc, QDialogButtonBox::RejectRole);
    BitBtnOk->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addWidget(ButtonBox);
    connect(ButtonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ButtonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    Connect();
    TranslateForm(this, true);
    for (TKeyCapture* key : HotKeys)
        key->setPlaceholderText(Text(8155));
    for (QToolButton* play : SoundPlay)
        play->setToolTip(Text(8154));
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (TSettingsRules::MenuLineLocked(i)) CheckListBox1->item(i)->setToolTip(Text(8150));
    Show();
}

TFSet::~TFSet() = default;

void TFSet::BuildContact() {
    QWidget* p = TabSheetContact = Page(PageControl1, "TabSheetContact", 7110, QStringLiteral("Kontakt"));
    CheckBoxRing =
        Named<QCheckBox>(p, "CheckBoxRing", 7111,
                         QStringLiteral("Aktivace okna p\u0159i p\u0159\u00EDchoz\u00EDm zvon\u011Bn\u00ED"));
    CheckBoxRelax =
        Named<QCheckBox>(p, "CheckBoxRelax", 7112, QStringLiteral("Minimalizace okna p\u0159i klidu"));
    CheckBoxDest = Named<QCheckBox>(p, "CheckBoxDest", 7113, QStringLiteral("Zobrazovat volan\u00E9ho"));
    CheckBoxNoRelax =
        Named<QCheckBox>(p, "CheckBoxNoRelax", 7114, QStringLiteral("Aktivace okna aktivnim stavu"));
    RadioGroupWay = Named<QGroupBox>(p, "RadioGroupWay", 7600, QStringLiteral("Minimize to"));
    RadioGroupWay->setTitle(QStringLiteral("Minimize to"));
    RadioGroupWay->setProperty("VclClass", QByteArray("TRadioGroup"));
    auto* way = new QVBoxLayout(RadioGroupWay);
    const char* const wayTexts[] = {"Task Bar", "Tray", "Tray Info", "Tray Info with DBF"};
    for (size_t i = 0; i < RadioGroupWayItems.size(); ++i) {
        RadioGroupWayItems[i] = new QRadioButton(QString::fromLatin1(wayTexts[i]), RadioGroupWay);
        way->addWidget(RadioGroupWayItems[i]);
    }
    CheckBoxDBF = Named<QCheckBox>(p, "CheckBoxDBF", 7116, QStringLiteral("Lok\u00E1ln\u00ED datab\u00E1ze"));
    Panel1 = Named<QWidget>(p, "Panel1");
    RadioButtonDbfContact =
        Named<QRadioButton>(Panel1, "RadioButtonDbfContact", 7701, QStringLiteral("Contacts"));
    RadioButtonDbfNum = Named<QRadioButton>(Panel1, "RadioButtonDbfNum", 7702, QStringLiteral("Numbers"));
    RadioButtonDbfNote = Named<QRadioButton>(Panel1, "RadioButtonDbfNote", 7703, QStringLiteral("Note"));
    auto* panel = new QHBoxLayout(Panel1);
    panel->setContentsMargins(18, 0, 0, 0);
    for (QRadioButton* b : {RadioButtonDbfContact, RadioButtonDbfNum, RadioButtonDbfNote})
        panel->addWidget(b);
    panel->addStretch();

    auto* col = new QVBoxLayout(p);
    for (QCheckBox* b : {CheckBoxRing, CheckBoxRelax, CheckBoxDest, CheckBoxNoRelax})
        col->addWidget(b);
    col->addWidget(RadioGroupWay);
    col->addWidget(CheckBoxDBF);
    col->addWidget(Panel1);
    col->addStretch();
}

void TFSet::BuildPhone() {
    QWidget* p = TabSheetPhone = Page(PageControl1, "TabSheetPhone", 7130, QStringLiteral("Telefon"));
    LabelToVTS = Named<QLabel>(p, "LabelToVTS", 7134, QStringLiteral("N\u00E1b\u011Bh na VTS:"));
    EditToVTS = Named<QLineEdit>(p, "EditToVTS");
    EditToVTS->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9*#]*")), EditToVTS));
    LabelToVTS->setBuddy(EditToVTS);
    GroupBoxHandset = Named<QGroupBox>(p, "GroupBoxHandset", 7133, QStringLiteral("Reakce sluch\u00E1tka"));
    GroupBoxHandset->setTitle(QStringLiteral("Reakce sluch\u00E1tka"));
    RadioButtonDouble =
        Named<QRadioButton>(GroupBoxHandset, "RadioButtonDouble", 7131, QStringLiteral("DblClick"));
    RadioButtonClick =
        Named<QRadioButton>(GroupBoxHandset, "RadioButtonClick", 7132, QStringLiteral("Click"));
    auto* handset = new QVBoxLayout(GroupBoxHandset);
    handset->addWidget(RadioButtonDouble);
    handset->addWidget(RadioButtonClick);
    auto* col = new QVBoxLayout(p);
    auto* row = new QHBoxLayout;
    row->addWidget(LabelToVTS);
    row->addWidget(EditToVTS, 1);
    col->addLayout(row);
    col->addWidget(GroupBoxHandset);
    col->addStretch();
}

void TFSet::BuildKeys() {
    QWidget* p = TabSheetKeys = Page(PageControl1, "TabSheetKeys", 7140, QStringLiteral("Kl\u00E1vesy"));
    static constexpr struct {
        const char* label;
        int tag;
        const char* text;
        const char* first;
        const char* second;
    } kRows[] = {
        {"LabelSPK", 7141, "Speaker", "HotKeySPK", "HotKeySPK2"},
        {"LabelFLS", 7142, "Flash", "HotKeyFLS", "HotKeyFLS2"},
        {"LabelTRF", 7143, "TRF", "HotKeyTRF", "HotKeyTRF2"},
        {"LabelVUP", 7145, "Volume UP", "HotKeyVUP", "HotKeyVUP2"},
        {"LabelVDN", 7146, "Volume DOWN", "HotKeyVDN", "HotKeyVDN2"},
    };
    auto* grid = new QGridLayout(p);
    for (int r = 0; r < kHotKeyCount / 2; ++r) {
        HotKeyLabels[size_t(r)] =
            Named<QLabel>(p, kRows[r].label, kRows[r].tag, QString::fromLatin1(kRows[r].text));
        HotKeys[size_t(2 * r)] = Named<TKeyCapture>(p, kRows[r].first);
        HotKeys[size_t(2 * r + 1)] = Named<TKeyCapture>(p, kRows[r].second);
        grid->addWidget(HotKeyLabels[size_t(r)], r, 0);
        grid->addWidget(HotKeys[size_t(2 * r)], r, 1);
        grid->addWidget(HotKeys[size_t(2 * r + 1)], r, 2);
    }
    grid->setRowStretch(kHotKeyCount / 2, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
}

void TFSet::BuildSounds() {
    QWidget* p = TabSheetSounds = Page(PageControl1, "TabSheetSounds", 7150, QStringLiteral("Zvuky"));
    static constexpr struct {
        const char* label;
        const char* edit;
        int tag;
        const char* text;
    } kRows[] = {
        {"LabelSndStart", "EditSndStart", 7151, "Start aplikace"},
        {"LabelSndEnd", "EditSndEnd", 7152, "Ukon\u010Den\u00ED aplikace"},
        {"LabelSndOpen", "EditSndOpen", 7153, "P\u0159ihl\u00E1\u0161en\u00ED k lince"},
        {"LabelSndClose", "EditSndClose", 7154, "Odhl\u00E1\u0161en\u00ED od linky"},
        {"LabelSndRing", "EditSndRing", 7155, "Zvon\u011Bn\u00ED"},
    };
    auto* grid = new QGridLayout(p);
    for (int i = 0; i < TSettingsEdit::SoundCount; ++i) {
        const size_t n = size_t(i);
        SoundLabels[n] = Named<QLabel>(p, kRows[i].label, kRows[i].tag, QString::fromUtf8(kRows[i].text));
        SoundEdits[n] = Named<QLineEdit>(p, kRows[i].edit);
        SoundLabels[n]->setBuddy(SoundEdits[n]);
        SoundPlay[n] = new QToolButton(p);
        SoundPlay[n]->setObjectName(QStringLiteral("ButtonPlay%1").arg(i));
        SoundPlay[n]->setText(QStringLiteral("\u25B6"));
        grid->addWidget(SoundLabels[n], i, 0);
        grid->addWidget(SoundEdits[n], i, 1);
        grid->addWidget(SoundPlay[n], i, 2);
    }
    // The ring sound is kept, not edited.
    for (QWidget* w : std::initializer_list<QWidget*>{SoundLabels[TSettingsEdit::SoundRing],
                                                      SoundEdits[TSettingsEdit::SoundRing],
                                                      SoundPlay[TSettingsEdit::SoundRing]})
        w->hide();
    grid->setRowStretch(TSettingsEdit::SoundCount, 1);
    grid->setColumnStretch(1, 1);
}

void TFSet::BuildSkins() {
    QWidget* p = TabSheetSkins = Page(PageControl1, "TabSheetSkins", 7160, QStringLiteral("Skiny"));
    CheckBoxSkinPos = Named<QCheckBox>(p, "CheckBoxSkinPos", 7161, QStringLiteral("Modify position"));
    CheckBoxSkinPos->hide();
    CheckBoxSkinFont = Named<QCheckBox>(p, "CheckBoxSkinFont", 7162, QStringLiteral("Modify fonts"));
    CheckBoxSkinFce = Named<QCheckBox>(p, "CheckBoxSkinFce", 7163, QStringLiteral("Modify functions"));
    CheckBoxOnklyDisplay = Named<QCheckBox>(p, "CheckBoxOnklyDisplay", 7164,
                                            QStringLiteral("Only display instead of phone skins"));
    auto* col = new QVBoxLayout(p);
    for (QCheckBox* b : {CheckBoxSkinPos, CheckBoxSkinFont, CheckBoxSkinFce, CheckBoxOnklyDisplay})
        col->addWidget(b);
    col->addStretch();
}

void TFSet::BuildTariff() {
    QWidget* p = TabSheetTariff = Page(PageControl1, "TabSheetTariff", 7170, QStringLiteral("Tarif"));
    CheckBoxTar =
        Named<QCheckBox>(p, "CheckBoxTar", 7171, QStringLiteral("P\u0159ij\u00EDmat tarifn\u00ED pulsy"));
    LabelTar = Named<QLabel>(p, "LabelTar", 7172, QStringLiteral("Currency"));
    EditTar = Named<QLineEdit>(p, "EditTar");
    LabelDelim = Named<QLabel>(p, "LabelDelim", 7173, QStringLiteral("Delimiter"));
    EditDelim = Named<QLineEdit>(p, "EditDelim");
    LabelTar->setBuddy(EditTar);
    LabelDelim->setBuddy(EditDelim);
    auto* col = new QVBoxLayout(p);
    col->addWidget(CheckBoxTar);
    auto* grid = new QGridLayout;
    grid->addWidget(LabelTar, 0, 0);
    grid->addWidget(EditTar, 0, 1);
    grid->addWidget(LabelDelim, 1, 0);
    grid->addWidget(EditDelim, 1, 1);
    col->addLayout(grid);
    col->addStretch();
}

void TFSet::BuildMenu(const QStringList& menuLines) {
    QWidget* p = TabSheetMenu = Page(PageControl1, "TabSheetMenu", 0, QStringLiteral("Menu"));
    GroupBoxMenu = Named<QGroupBox>(p, "GroupBoxMenu", 7180, QStringLiteral("Enable setup menu items"));
    GroupBoxMenu->setTitle(QStringLiteral("Enable setup menu items"));
    CheckListBox1 = Named<QListWidget>(GroupBoxMenu, "CheckListBox1");
    for (qsizetype i = 0; i < menuLines.size() && i < TMainSettings::kMenuCount; ++i) {
        auto* line = new QListWidgetItem(TSettingsRules::MenuLineText(menuLines[i]), CheckListBox1);
        Qt::ItemFlags flags = Qt::ItemIsUserCheckable | Qt::ItemIsSelectable;
        // A line the session decides is shown as it is, and cannot be changed.
        if (!TSettingsRules::MenuLineLocked(int(i))) flags |= Qt::ItemIsEnabled;
        line->setFlags(flags);
    }
    auto* box = new QVBoxLayout(GroupBoxMenu);
    box->addWidget(CheckListBox1);
    auto* col = new QVBoxLayout(p);
    col->addWidget(GroupBoxMenu);
}

void TFSet::Connect() {
    auto toggled = [this](QAbstractButton* b, void (TSettingsRules::*set)(bool)) {
        connect(b, &QAbstractButton::toggled, this, [this, set](bool on) {
            if (showing_) return;
            (rules_.*set)(on);
            Show();
        });
    };
    toggled(CheckBoxRing, &TSettingsRules::SetRingActivate);
    toggled(CheckBoxRelax, &TSettingsRules::SetRelaxMinimize);
    toggled(CheckBoxDest, &TSettingsRules::SetShowDest);
    toggled(CheckBoxNoRelax, &TSettingsRules::SetNoRelaxActivate);
    toggled(CheckBoxDBF, &TSettingsRules::SetLocalDbf);
    toggled(RadioButtonDouble, &TSettingsRules::SetDblClick);
    toggled(CheckBoxSkinFont, &TSettingsRules::SetSkinModifyFont);
    toggled(CheckBoxSkinFce, &TSettingsRules::SetSkinModifyFce);
    toggled(CheckBoxOnklyDisplay, &TSettingsRules::SetOnlyDisplay);
    toggled(CheckBoxTar, &TSettingsRules::SetTariff);
    for (int i = 0; i < int(RadioGroupWayItems.size()); ++i)
        connect(RadioGroupWayItems[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (showing_ || !on) return;
            rules_.SetHiding(i);
            Show();
        });
    const QRadioButton* pages[] = {RadioButtonDbfContact, RadioButtonDbfNum, RadioButtonDbfNote};
    for (int i = 0; i < 3; ++i)
        connect(pages[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (!showing_ && on) rules_.SetActInDbf(i);
        });
    auto edited = [this](QLineEdit* edit, auto set) {
        connect(edit, &QLineEdit::textChanged, this, [this, set](const QString& text) {
            if (!showing_) set(rules_, text);
        });
    };
    edited(EditToVTS, [](TSettingsRules& r, const QString& t) { r.SetToPstn(t); });
    edited(EditTar, [](TSettingsRules& r, const QString& t) { r.SetCurrency(t); });
    edited(EditDelim, [](TSettingsRules& r, const QString& t) { r.SetDelimiter(t); });
    for (int i = 0; i < TSettingsEdit::SoundCount; ++i) {
        edited(SoundEdits[size_t(i)], [i](TSettingsRules& r, const QString& t) { r.SetSound(i, t); });
        connect(SoundPlay[size_t(i)], &QToolButton::clicked, this,
                [this, i] { sound_->PlaySound(rules_.Values().Sounds[size_t(i)]); });
    }
    for (int i = 0; i < kHotKeyCount; ++i)
        connect(HotKeys[size_t(i)], &TKeyCapture::keyPressed, this,
                [this, i](int code) { HotKeyPressed(i, code); });
    ConnectDesktop();
    connect(CheckListBox1, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (showing_) return;
        rules_.SetMenuLine(CheckListBox1->row(item), item->checkState() == Qt::Checked);
        Show();
    });
}

void TFSet::Show() {
    showing_ = true;
    const TSettingsEdit& v = rules_.Values();
    CheckBoxRing->setChecked(v.RingActivate);
    CheckBoxRing->setEnabled(rules_.RingActivateEnabled());
    CheckBoxRelax->setChecked(v.RelaxMinimize);
    CheckBoxDest->setChecked(v.ShowDest);
    CheckBoxNoRelax->setChecked(v.NoRelaxActivate);
    CheckBoxDBF->setChecked(v.LocalDBF);
    // Items past the list's end do not exist while they are hidden.
    for (int i = 0; i < int(RadioGroupWayItems.size()); ++i) {
        RadioGroupWayItems[size_t(i)]->setVisible(i < rules_.MinimizeItemCount());
        RadioGroupWayItems[size_t(i)]->setChecked(i == v.Hiding);
    }
    Panel1->setVisible(rules_.PhoneBookChoiceVisible());
    const QRadioButton* pages[] = {RadioButtonDbfContact, RadioButtonDbfNum, RadioButtonDbfNote};
    for (int i = 0; i < 3; ++i) {
        auto* b = const_cast<QRadioButton*>(pages[i]);
        b->setChecked(i == v.ActInDbf);
        b->setEnabled(rules_.PhoneBookChoiceEnabled());
    }
    if (EditToVTS->text() != v.ToPSTN) EditToVTS->setText(v.ToPSTN);
    RadioButtonDouble->setChecked(v.DblClick);
    RadioButtonClick->setChecked(!v.DblClick);
    for (int i = 0; i < kHotKeyCount; ++i)
        HotKeys[size_t(i)]->SetCode(v.KeyPad[size_t(kHotKeyIndex[i])]);
    for (int i = 0; i < TSettingsEdit::SoundCount; ++i)
        if (SoundEdits[size_t(i)]->text() != v.Sounds[size_t(i)])
            SoundEdits[size_t(i)]->setText(v.Sounds[size_t(i)]);
    CheckBoxSkinPos->setChecked(v.SkinModify);
    CheckBoxSkinFont->setChecked(v.SkinModifyFont);
    CheckBoxSkinFce->setChecked(v.SkinModifyFce);
    CheckBoxOnklyDisplay->setChecked(v.OnlyDisplay);
    CheckBoxTar->setChecked(v.Tariff);
    if (EditTar->text() != v.Currency) EditTar->setText(v.Currency);
    if (EditDelim->text() != v.Delimiter) EditDelim->setText(v.Delimiter);
    for (int i = 0; i < CheckListBox1->count(); ++i)
        CheckListBox1->item(i)->setCheckState(rules_.MenuLineTicked(i) ? Qt::Checked : Qt::Unchecked);
    ShowDesktop();
    showing_ = false;
}

QString TFSet::KeyName(int index) const {
    for (int i = 0; i < kHotKeyCount; ++i)
        if (kHotKeyIndex[i] == index) return HotKeyLabels[size_t(i / 2)]->text();
    return Text(8152); // speed dial, set in the settings file only
}

void TFSet::HotKeyPressed(int field, int code) {
    const TSettingsRules::TClash clash = rules_.SetKey(kHotKeyIndex[field], code);
    if (!clash.Any()) {
        HotKeys[size_t(field)]->SetCode(code);
        return;
    }
    const QString other = clash.key >= 0 ? KeyName(clash.key) : rules_.Reserved()[clash.reserved].name;
    OpenMessage(this, TBoxKind::Warning, Text(8151).arg(VirtualKeys::Name(code), other));
}
