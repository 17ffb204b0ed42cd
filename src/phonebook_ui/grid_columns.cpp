#include "phonebook_ui/grid_columns.h"

namespace {
const QColor kRed(0xC0, 0, 0);
const QColor kBlue(0, 0, 0xC0);
const QColor kGreen(0, 0x80, 0);

TGridColumn Col(const char* field, const char* title, QColor color = QColor(), bool bold = false,
                int width = 0) {
    return {QLatin1String(field), QLatin1String(title), color, bold, width};
}
} // namespace

QList<TGridColumn> DefaultColumns(TGridId grid) {
    switch (grid) {
    case TGridId::Firm:
        return {Col("NAME", "Name", kRed, true, 28),        Col("ADD_STREET", "Street", {}, false, 22),
                Col("ADD_CITY", "City", {}, false, 16),     Col("ADD_ZIP", "ZIP", {}, false, 6),
                Col("ADD_STATE", "Country", {}, false, 12), Col("ICO", "Reg. no.", {}, false, 10),
                Col("DIC", "Tax no.", {}, false, 12),       Col("EMAIL", "E-mail", {}, false, 22),
                Col("WWW", "Web", {}, false, 22),           Col("DEALER", "Dealer", {}, false, 6),
                Col("SUPPLIER", "Supplier", {}, false, 6),  Col("CUSTOMER", "Customer", {}, false, 6)};
    case TGridId::Repre:
        return {Col("TITLE", "Title", {}, false, 6),   Col("SURNAME", "Surname", kBlue, true, 18),
                Col("NAME", "Name", kBlue, true, 14),  Col("TITUL", "Title after", {}, false, 6),
                Col("Sex", "Sex", {}, false, 6),       Col("FCE", "Function", {}, false, 20),
                Col("EMAIL", "E-mail", {}, false, 22), Col("Firm", "Company", kRed, true, 24)};
    case TGridId::Contact:
        return {Col("DATUM", "Date", {}, false, 10), Col("SUBJECT", "Subject", kGreen, true, 30),
                Col("Check", "Done", {}, false, 4), Col("Firm", "Company", {}, false, 20),
                Col("Repre", "Representative", {}, false, 16)};
    case TGridId::Num:
        return {Col("NUM", "Number", kGreen, true, 20), Col("Typ", "Type", {}, false, 10),
                Col("Firm", "Company", {}, false, 20), Col("Repre", "Representative", {}, false, 16)};
    }
    return {};
}

TPhoneBook::TTableId TableOf(TGridId grid) {
    switch (grid) {
    case TGridId::Firm:
        return TPhoneBook::TableFirms;
    case TGridId::Repre:
        return TPhoneBook::TableRepres;
    case TGridId::Contact:
        return TPhoneBook::TableContacts;
    case TGridId::Num:
        return TPhoneBook::TableNums;
    }
    return TPhoneBook::TableFirms;
}

int GridTag(TGridId grid) {
    switch (grid) {
    case TGridId::Firm:
        return 8210;
    case TGridId::Repre:
        return 8211;
    case TGridId::Contact:
        return 8212;
    case TGridId::Num:
        return 8213;
    }
    return 0;
}
