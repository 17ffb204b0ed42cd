#include "link/xml_set_form.h"

#include "nls/form_translator.h"

#include "platform/tag.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

TFXmlSet::TFXmlSet(QWidget* parent) : QDialog(parent) {
    using namespace LinkDialogs;
    setObjectName(QStringLiteral("FXmlSet"));
    SetTag(this, 7000);
    setWindowTitle(QStringLiteral("Xml Set"));
    PageControl1 = Named<QTabWidget>(this, "PageControl1");
    auto page = [this](const char* name) { return Named<QWidget>(PageControl1, name); };
    auto check = [](QWidget* parent, const char* name, int tag, const QString& text) {
        return Named<QCheckBox>(parent, name, tag, text);
    };
    TabSheetTrace = page("TabSheetTrace");
    CheckBoxTrace = check(TabSheetTrace, "CheckBoxTrace", 7011, QStringLiteral("Trace"));
    CheckBoxTraceErase = check(TabSheetTrace, "CheckBoxTraceErase", 7012, QStringLiteral("Trace Erase"));
    auto* trace = new QVBoxLayout(TabSheetTrace);
    trace->addWidget(CheckBoxTrace);
    trace->addWidget(CheckBoxTraceErase);
    trace->addStretch();

    TabSheetTerminal = page("TabSheetTerminal");
    CheckBoxTerminal =
        check(TabSheetTerminal, "CheckBoxTerminal", 7002, QStringLiteral("Od\u0159\u00E1dkov\u00E1n\u00ED"));
    CheckBoxLIVE =
        check(TabSheetTerminal, "CheckBoxLIVE", 7003, QStringLiteral("Zobrazovat a zapisovat LIVE pakety"));
    auto* terminal = new QVBoxLayout(TabSheetTerminal);
    terminal->addWidget(CheckBoxTerminal);
    terminal->addWidget(CheckBoxLIVE);
    terminal->addStretch();

    TabSheetTCP = page("TabSheetTCP");
    LabelIP = Named<QLabel>(TabSheetTCP, "LabelIP", 7021, QStringLiteral("IP adresa:"));
    MaskEditIP = AddressEdit(TabSheetTCP, "MaskEditIP");
    LabelWarn = Named<QLabel>(TabSheetTCP, "LabelWarn", 7022,
                              QStringLiteral("Povoleno pouze p\u0159i zav\u0159en\u00E9m portu !"));
    LabelWarn->setStyleSheet(QStringLiteral("color: red"));
    auto* tcp = new QVBoxLayout(TabSheetTCP);
    auto* row = new QHBoxLayout;
    row->addWidget(LabelIP);
    row->addWidget(MaskEditIP);
    tcp->addLayout(row);
    tcp->addWidget(LabelWarn);
    tcp->addStretch();

    PageControl1->addTab(TabSheetTrace, QStringLiteral("Trace"));
    PageControl1->addTab(TabSheetTerminal, QStringLiteral("Termin\u00E1l"));
    PageControl1->addTab(TabSheetTCP, QStringLiteral("TCP"));
    SetTag(TabSheetTrace, 7010);
    SetTag(TabSheetTerminal, 7001);
    SetTag(TabSheetTCP, 7020);
    PageControl1->setCurrentWidget(TabSheetTCP);

    BitBtnOk = Button(this, "BitBtnOk", 1, QStringLiteral("OK"));
    BitBtnCanc = Button(this, "BitBtnCanc", 2, QStringLiteral("Cancel"));
    BitBtnOk->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtnOk);
    buttons->addWidget(BitBtnCanc);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(buttons);
    connect(BitBtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtnCanc, &QPushButton::clicked, this, &QDialog::reject);
    SetAddressLocked(false);
    resize(360, 200);
    TranslateForm(this, true);
}

void TFXmlSet::SetAddressLocked(bool locked) {
    LabelIP->setEnabled(!locked);
    MaskEditIP->setEnabled(!locked);
    LabelWarn->setVisible(locked);
}
