#pragma once

#include "phonebook/phone_book.h"

#include <QColor>
#include <QList>
#include <QString>

// The grids of the phone book windows and their default columns.
enum class TGridId { Firm, Repre, Contact, Num };

struct TGridColumn {
    QString field; // a field of the table, or a derived one: Sex, Firm, Repre, Typ, Check
    QString title; // default title
    QColor color;  // invalid: the window's text colour
    bool bold = false;
    int width = 0; // default width in characters, 0: from the field
};

QList<TGridColumn> DefaultColumns(TGridId grid);
TPhoneBook::TTableId TableOf(TGridId grid);
// The language file keys the grid's column titles under ("<tag>:<field>").
int GridTag(TGridId grid);
