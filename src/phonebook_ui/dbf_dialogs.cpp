#include "phonebook_ui/dbf_dialogs.h"

#include "common/texts.h"
#include "nls/form_translator.h"
#include "phonebook_ui/dbf_form.h"
#include "phonebook_ui/dbf_grid.h"
#include "phonebook_ui/dbf_table_model.h"
#include "phonebook_ui/phone_book_browser.h"
#include "platform/tag.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
using TId = TPhoneBook::TTableId;

template <typename T> T* Make(QWidget* parent, const char* name, int tag = 0) {
    auto* w = new T(parent);
    w->setObjectName(QLatin1String(name));
    if (tag) SetTag(w, tag);
    return w;
}

QLineEdit* Edit(QWidget* parent, const char* name, int maxLength) {
    auto* e = Make<QLineEdit>(parent, name);
    e->setMaxLength(maxLength);
    return e;
}

QLabel* Label(QWidget* parent, int tag, const char* text) {
    auto* l = new QLabel(QLatin1String(text), parent);
    l->setObjectName(QStringLiteral("Label%1").arg(tag));
    SetTag(l, tag);
    return l;
}

QCheckBox* Check(QWidget* parent, const char* name, int tag, const char* text) {
    auto* c = Make<QCheckBox>(parent, name, tag);
    c->setText(QLatin1String(text));
    return c;
}
} // namespace

void TFieldBinding::Load(const TDbfDataSet& ds) const {
    for (const auto& [edit, field] : edits_) {
        if (auto* line = qobject_cast<QLineEdit*>(edit))
            line->setText(ds.Text(field).trimmed());
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(edit))
            memo->setPlainText(ds.Text(field));
        else if (auto* box = qobject_cast<QCheckBox*>(edit))
            box->setChecked(ds.Bool(field));
    }
}

void TFieldBinding::Store(TDbfDataSet& ds) const {
    for (const auto& [edit, field] : edits_) {
        if (auto* line = qobject_cast<QLineEdit*>(edit))
            ds.SetValue(field, line->text());
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(edit))
            ds.SetValue(field, memo->toPlainText());
        else if (auto* box = qobject_cast<QCheckBox*>(edit))
            ds.SetValue(field, box->isChecked());
    }
}

TDbfDialog::TDbfDialog(QWidget* parent, const char* name, int tag, const QString& caption)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QLatin1String(name));
    SetTag(this, tag);
    setWindowTitle(caption);
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
    BitBtnOK = Make<QPushButton>(this, "BitBtnOK", 1);
    BitBtnOK->setText(QStringLiteral("OK"));
    BitBtnOK->setDefault(true);
    BitBtnCancel = Make<QPushButton>(this, "BitBtnCancel", 2);
    BitBtnCancel->setText(QStringLiteral("Cancel"));
    connect(BitBtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TDbfDialog::Finish(QLayout* content) {
    auto* root = new QVBoxLayout(this);
    root->addLayout(content);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtnOK);
    buttons->addWidget(BitBtnCancel);
    root->addLayout(buttons);
    TranslateForm(this, true);
}

TFDbfNum::TFDbfNum(QWidget* parent) : TDbfDialog(parent, "FDbfNum", 8250, QStringLiteral("Number:")) {
    RadioGroupType = Make<QGroupBox>(this, "RadioGroupType", 8251);
    RadioGroupType->setProperty("VclClass", QByteArrayLiteral("TRadioGroup"));
    RadioGroupType->setTitle(QStringLiteral("Type"));
    auto* types = new QHBoxLayout(RadioGroupType);
    const char* names[4] = {"Fixed", "Mobile", "Fax", "Extension"};
    for (int i = 0; i < 4; ++i) {
        Items[i] = new QRadioButton(QLatin1String(names[i]), RadioGroupType);
        types->addWidget(Items[i]);
    }
    EditNum = Edit(this, "EditNum", 20);
    auto* form = new QFormLayout;
    form->addRow(RadioGroupType);
    form->addRow(Label(this, 8256, "Number:"), EditNum);
    Finish(form);
    EditNum->setFocus();
}

void TFDbfNum::Load(const TDbfDataSet& nums) {
    const QString type = nums.Text(u"TYPE");
    Items[type == u"M" ? 1 : type == u"F" ? 2 : type == u"L" ? 3 : 0]->setChecked(true);
    EditNum->setText(nums.Text(u"NUM").trimmed());
}

void TFDbfNum::Store(TDbfDataSet& nums) const {
    static const char* const kTypes[4] = {"T", "M", "F", "L"};
    int item = 0;
    for (int i = 0; i < 4; ++i)
        if (Items[i]->isChecked()) item = i;
    nums.SetValue(u"TYPE", QLatin1String(kTypes[item]));
    nums.SetValue(u"NUM", EditNum->text());
}

TFDbfContact::TFDbfContact(QWidget* parent)
    : TDbfDialog(parent, "FDbfContact", 8265, QStringLiteral("Contact")) {
    DBEditSubject = Edit(this, "DBEditSubject", 40);
    DBMemo1 = Make<QPlainTextEdit>(this, "DBMemo1");
    DBCheckBoxChecked = Check(this, "DBCheckBoxChecked", 8267, "Settled");
    auto* form = new QFormLayout;
    form->addRow(Label(this, 8266, "Subject:"), DBEditSubject);
    form->addRow(DBMemo1);
    form->addRow(DBCheckBoxChecked);
    Fields.Bind(DBEditSubject, QStringLiteral("SUBJECT"));
    Fields.Bind(DBMemo1, QStringLiteral("MEMO"));
    Fields.Bind(DBCheckBoxChecked, QStringLiteral("CHECKED"));
    Finish(form);
    resize(420, 320);
}

TFDbfFind::TFDbfFind(QWidget* parent, bool firms)
    : TDbfDialog(parent, "FDbfFind", 8260, QStringLiteral("Find")) {
    Edit1 = Edit(this, "Edit1", 100);
    CheckBoxCase = Check(this, "CheckBoxCase", 8261, "Match case");
    CheckBoxName = Check(this, "CheckBoxName", 0, "Search in names only");
    LabelResult = Make<QLabel>(this, "LabelResult");
    auto* form = new QVBoxLayout;
    form->addWidget(Edit1);
    form->addWidget(CheckBoxCase);
    form->addWidget(CheckBoxName);
    form->addWidget(LabelResult);
    Finish(form);
    CheckBoxName->setText(Text(firms ? 8704 : 8705));
    Edit1->setFocus();
    setMinimumWidth(340);
}

TFDbfRecord::TFDbfRecord(TFDbf* owner, const char* name, int tag, const QString& caption)
    : TDbfDialog(owner, name, tag, caption), owner_(owner) {}

TFDbfRecord::~TFDbfRecord() {
    for (const TInner& i : inner_)
        i.grid->SaveLayout(owner_->CfgsFolder() + i.cfg);
}

void TFDbfRecord::AddInnerGrid(QLayout* layout, int grid, const char* name, const char* cfg, bool enabled) {
    TPhoneBookBrowser& browser = owner_->Browser();
    auto* model = new TDbfTableModel(browser.Book(), TGridId(grid), this);
    connect(&browser, &TPhoneBookBrowser::ViewsChanged, model, &TDbfTableModel::Refresh);
    auto* box = new QWidget(this);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    const TId table = TableOf(TGridId(grid));
    const QByteArray navName = QByteArray(name) + "Navigator";
    auto* nav = new TDbfNavigator(navName.constData(), 8290, box);
    nav->setEnabled(enabled);
    auto* view = new TDBGridEx(model, name, box);
    view->setEnabled(enabled);
    view->setMinimumHeight(110);
    view->LoadLayout(owner_->CfgsFolder() + QLatin1String(cfg));
    v->addWidget(nav);
    v->addWidget(view);
    layout->addWidget(box);
    inner_.append({view, QLatin1String(cfg)});
    connect(nav, &TDbfNavigator::Clicked, this,
            [this, table](int button) { owner_->NavigatorAction(table, button, this); });
    connect(view, &TDBGridEx::Moved, this, [this, table](int row) { owner_->Browser().MoveTo(table, row); });
    connect(view, &TDBGridEx::DoubleClicked, this,
            [this, table] { owner_->NavigatorAction(table, TDbfNavigator::nbEdit, this); });
}

TFDbfFirm::TFDbfFirm(TFDbf* owner, bool existing)
    : TFDbfRecord(owner, "FDbfFirm", 8220, QStringLiteral("Company")) {
    DBEditName = Edit(this, "DBEditName", 40);
    DBEditStreet = Edit(this, "DBEditStreet", 40);
    DBEditCity = Edit(this, "DBEditCity", 40);
    DBEditZip = Edit(this, "DBEditZip", 5);
    DBEditState = Edit(this, "DBEditState", 40);
    DBEditIco = Edit(this, "DBEditIco", 10);
    DBEditDic = Edit(this, "DBEditDic", 14);
    DBEditEmail = Edit(this, "DBEditEmail", 60);
    DBEditWww = Edit(this, "DBEditWww", 80);
    DBMemo = Make<QPlainTextEdit>(this, "DBMemo");
    DBCheckBoxDealer = Check(this, "DBCheckBoxDealer", 8231, "Dealer");
    DBCheckBoxSupplier = Check(this, "DBCheckBoxSupplier", 8232, "Supplier");
    DBCheckBoxCustomer = Check(this, "DBCheckBoxCustomer", 8233, "Customer");
    auto* form = new QFormLayout;
    const std::pair<int, const char*> labels[] = {{8221, "Name:"},    {8222, "Street:"},  {8223, "City:"},
                                                  {8224, "ZIP:"},     {8225, "Country:"}, {8226, "Reg. no.:"},
                                                  {8227, "Tax no.:"}, {8228, "E-mail:"},  {8229, "Web:"}};
    QLineEdit* edits[] = {DBEditName,   DBEditIco,  DBEditDic, DBEditEmail, DBEditWww,
                          DBEditStreet, DBEditCity, DBEditZip, DBEditState};
    QLineEdit* ordered[] = {DBEditName, DBEditStreet, DBEditCity,  DBEditZip, DBEditState,
                            DBEditIco,  DBEditDic,    DBEditEmail, DBEditWww};
    (void)edits;
    for (int i = 0; i < 9; ++i)
        form->addRow(Label(this, labels[i].first, labels[i].second), ordered[i]);
    auto* flags = new QHBoxLayout;
    flags->addWidget(DBCheckBoxDealer);
    flags->addWidget(DBCheckBoxSupplier);
    flags->addWidget(DBCheckBoxCustomer);
    form->addRow(flags);
    form->addRow(Label(this, 8230, "Note:"), DBMemo);
    const char* fields[] = {"NAME", "ADD_STREET", "ADD_CITY", "ADD_ZIP", "ADD_STATE",
                            "ICO",  "DIC",        "EMAIL",    "WWW"};
    for (int i = 0; i < 9; ++i)
        Fields.Bind(ordered[i], QLatin1String(fields[i]));
    Fields.Bind(DBMemo, QStringLiteral("MEMO"));
    Fields.Bind(DBCheckBoxDealer, QStringLiteral("DEALER"));
    Fields.Bind(DBCheckBoxSupplier, QStringLiteral("SUPPLIER"));
    Fields.Bind(DBCheckBoxCustomer, QStringLiteral("CUSTOMER"));
    auto* content = new QHBoxLayout;
    content->addLayout(form, 1);
    auto* inner = new QVBoxLayout;
    AddInnerGrid(inner, int(TGridId::Num), "DBGridFirmNum", "DbfFirmNum.cfg", existing);
    AddInnerGrid(inner, int(TGridId::Contact), "DBGridFirmCont", "DbfFirmCont.cfg", existing);
    AddInnerGrid(inner, int(TGridId::Repre), "DBGridFirmRepre", "DbfFirmRepre.cfg", existing);
    content->addLayout(inner, 1);
    Finish(content);
    auto ok = [this] { BitBtnOK->setEnabled(!DBEditName->text().trimmed().isEmpty()); };
    connect(DBEditName, &QLineEdit::textChanged, this, ok);
    ok();
    resize(900, 520);
}

TFDbfRepre::TFDbfRepre(TFDbf* owner, bool existing, const QString& firmName)
    : TFDbfRecord(owner, "FDbfRepre", 8240, QStringLiteral("Representant")) {
    LabelFirm = Make<QLabel>(this, "LabelFirmName");
    LabelFirm->setText(firmName);
    QFont bold = LabelFirm->font();
    bold.setBold(true);
    LabelFirm->setFont(bold);
    DBEditTitle = Edit(this, "DBEditTitle", 16);
    DBEditName = Edit(this, "DBEditName", 40);
    DBEditSurname = Edit(this, "DBEditSurname", 40);
    DBEditTitul = Edit(this, "DBEditTitul", 16);
    DBEditFce = Edit(this, "DBEditFce", 40);
    DBEditEmail = Edit(this, "DBEditEmail", 60);
    DBCheckBoxMuz = Check(this, "DBCheckBoxMuz", 8247, "Male");
    DBMemo = Make<QPlainTextEdit>(this, "DBMemo");
    BitBtnDial = Make<QPushButton>(this, "BitBtnDial", 8248);
    BitBtnDial->setText(QStringLiteral("Dial"));
    BitBtnHang = Make<QPushButton>(this, "BitBtnHang", 8249);
    BitBtnHang->setText(QStringLiteral("Hang up"));
    auto* form = new QFormLayout;
    form->addRow(LabelFirm);
    const std::pair<int, const char*> labels[] = {{8241, "Title:"},    {8242, "Name:"},
                                                  {8243, "Surname:"},  {8244, "Title after:"},
                                                  {8245, "Function:"}, {8246, "E-mail:"}};
    QLineEdit* ordered[] = {DBEditTitle, DBEditName, DBEditSurname, DBEditTitul, DBEditFce, DBEditEmail};
    const char* fields[] = {"TITLE", "NAME", "SURNAME", "TITUL", "FCE", "EMAIL"};
    for (int i = 0; i < 6; ++i) {
        form->addRow(Label(this, labels[i].first, labels[i].second), ordered[i]);
        Fields.Bind(ordered[i], QLatin1String(fields[i]));
    }
    form->addRow(DBCheckBoxMuz);
    form->addRow(Label(this, 8230, "Note:"), DBMemo);
    Fields.Bind(DBCheckBoxMuz, QStringLiteral("MUZ"));
    Fields.Bind(DBMemo, QStringLiteral("MEMO"));
    auto* calls = new QHBoxLayout;
    calls->addWidget(BitBtnDial);
    calls->addWidget(BitBtnHang);
    form->addRow(calls);
    auto* content = new QHBoxLayout;
    content->addLayout(form, 1);
    auto* inner = new QVBoxLayout;
    AddInnerGrid(inner, int(TGridId::Num), "DBGridRepreNum", "DbfRepreNum.cfg", existing);
    AddInnerGrid(inner, int(TGridId::Contact), "DBGridRepreCont", "DbfRepreCont.cfg", existing);
    content->addLayout(inner, 1);
    Finish(content);
    const bool right = owner->Browser().CommandRight;
    BitBtnDial->setEnabled(right && existing);
    BitBtnHang->setEnabled(right);
    connect(BitBtnDial, &QPushButton::clicked, owner, &TFDbf::Dial);
    connect(BitBtnHang, &QPushButton::clicked, owner, &TFDbf::HangUp);
    resize(860, 480);
}

TFDbfFR::TFDbfFR(TFDbf* owner)
    : TDbfDialog(owner, "FDbfFR", 8270, QStringLiteral("Assign the number")), owner_(owner) {
    TPhoneBookBrowser& browser = owner->Browser();
    RadioGroup1 = Make<QGroupBox>(this, "RadioGroup1", 8271);
    RadioGroup1->setProperty("VclClass", QByteArrayLiteral("TRadioGroup"));
    auto* radios = new QHBoxLayout(RadioGroup1);
    RadioFirm = new QRadioButton(QStringLiteral("Firm"), RadioGroup1);
    RadioRepre = new QRadioButton(QStringLiteral("Representant"), RadioGroup1);
    radios->addWidget(RadioFirm);
    radios->addWidget(RadioRepre);
    RadioFirm->setChecked(true);
    DBLookupComboBoxFirm = Make<QComboBox>(this, "DBLookupComboBoxFirm");
    DBLookupComboBoxRepre = Make<QComboBox>(this, "DBLookupComboBoxRepre");
    for (auto [combo, table, field] : {std::tuple{DBLookupComboBoxFirm, TId::TableFirms, "NAME"},
                                       std::tuple{DBLookupComboBoxRepre, TId::TableRepres, "SURNAME"}}) {
        TDbfTableModel* model = browser.Model(table);
        combo->setModel(model);
        combo->setModelColumn(qMax(0, model->ColumnOf(QLatin1String(field))));
        combo->setMinimumWidth(260);
    }
    BitBtnFirm = Make<QPushButton>(this, "BitBtnFirm", 8274);
    BitBtnFirm->setText(QStringLiteral("New firm"));
    BitBtnRepre = Make<QPushButton>(this, "BitBtnRepre", 8275);
    BitBtnRepre->setText(QStringLiteral("New representant"));
    auto* form = new QGridLayout;
    form->addWidget(RadioGroup1, 0, 0, 1, 3);
    form->addWidget(Label(this, 8276, "Firm:"), 1, 0);
    form->addWidget(DBLookupComboBoxFirm, 1, 1);
    form->addWidget(BitBtnFirm, 1, 2);
    form->addWidget(Label(this, 8277, "Representant:"), 2, 0);
    form->addWidget(DBLookupComboBoxRepre, 2, 1);
    form->addWidget(BitBtnRepre, 2, 2);
    Finish(form);
    ShowCurrent();
    connect(&browser, &TPhoneBookBrowser::ViewsChanged, this, &TFDbfFR::ShowCurrent);
    connect(DBLookupComboBoxFirm, &QComboBox::activated, this, [this](int row) {
        owner_->Browser().FirmClicked(row);
        ShowCurrent();
    });
    connect(DBLookupComboBoxRepre, &QComboBox::activated, this, [this](int row) {
        owner_->Browser().Book().Repres().SetRecNo(row);
        ShowCurrent();
    });
    connect(RadioFirm, &QRadioButton::toggled, this, &TFDbfFR::UpdateOk);
    connect(BitBtnFirm, &QPushButton::clicked, this, [this] {
        owner_->EditRecord(TId::TableFirms, true, this, [this](bool ok) {
            if (ok) RadioFirm->setChecked(true);
            ShowCurrent();
        });
    });
    connect(BitBtnRepre, &QPushButton::clicked, this, [this] {
        owner_->EditRecord(TId::TableRepres, true, this, [this](bool ok) {
            if (ok) RadioRepre->setChecked(true);
            ShowCurrent();
        });
    });
}

void TFDbfFR::ShowCurrent() {
    TPhoneBook& book = owner_->Browser().Book();
    const bool open = owner_->Browser().Open();
    DBLookupComboBoxFirm->setCurrentIndex(open ? book.Firms().RecNo() : -1);
    DBLookupComboBoxRepre->setCurrentIndex(open ? book.Repres().RecNo() : -1);
    UpdateOk();
}

void TFDbfFR::UpdateOk() {
    const QComboBox* combo = RadioFirm->isChecked() ? DBLookupComboBoxFirm : DBLookupComboBoxRepre;
    BitBtnOK->setEnabled(!combo->currentText().isEmpty());
}
