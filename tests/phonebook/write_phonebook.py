#!/usr/bin/python3
"""Writes a small phone book with python3-dbf: write_phonebook.py DIR"""
import datetime
import os
import sys

import dbf

folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)


def table(name, fields, rows):
    # FoxPro with memo; python3-dbf writes a FoxPro table without memo fields
    # with an invalid version, so such a table is made as dBase III (0x03).
    kind = 'fp' if ' M;' in fields + ';' else 'db3'
    t = dbf.Table(os.path.join(folder, name), fields, dbf_type=kind, codepage='cp1250')
    t.open(dbf.READ_WRITE)
    for row in rows:
        t.append(row)
    t.close()


table('Firms.dbf',
      'ID F(10,0); NAME C(40); ADD_STREET C(40); ADD_CITY C(40); ADD_ZIP C(5); ADD_STATE C(40); '
      'ICO C(10); DIC C(14); EMAIL C(60); WWW C(80); MEMO M; DEALER L; SUPPLIER L; CUSTOMER L; '
      'XNAME C(40); XADD_CITY C(40)',
      [(1, 'Alpha', '', '', '', '', '', '', '', '', '', True, False, False, 'ALPHA', ''),
       (2, 'Žluťoučký kůň s.r.o.', 'Hlavní 5', 'Brno', '60200', 'Česko', '12345678', 'CZ12345678',
        'info@kun.cz', 'www.kun.cz', 'Note line 1\r\nNote line 2', False, True, True, 'ZLUTOUCKY', 'BRNO'),
       (3, 'Gamma', 'Street; with semicolon', 'Praha', '', '', '', '', '', '', '', False, False, False, '', '')])
table('Repres.dbf',
      'ID N(10,0); IDF N(10,0); TITLE C(16); NAME C(40); SURNAME C(40); TITUL C(16); MUZ L; FCE C(60); '
      'MEMO M; EMAIL C(60); XNAME C(40); XSURNAME C(40)',
      [(1, 3, 'Ing', 'Beta', 'Alpha', 'CSc.', True, 'Director', 'Met at the fair', 'b@gamma.cz', '', ''),
       (2, 2, '', 'Jana', 'Nováková', '', False, 'Účetní', '', '', '', '')])
table('Contacts.dbf',
      'IDF N(10,0); IDR N(10,0); DATUM D; SUBJECT C(40); MEMO M; CHECKED L; XSUBJECT C(40)',
      [(3, 1, datetime.date(1999, 12, 31), 'Offer', 'Sent the offer', True, ''),
       (2, 0, datetime.date(2008, 12, 31), 'Visit', '', False, ''),
       (99, 0, datetime.date(2020, 1, 2), 'Orphan', '', False, '')])
table('Nums.dbf',
      'IDF N(10,0); IDR N(10,0); TYPE C(1); NUM C(20)',
      [(3, 1, 'T', '+420601234567'), (2, 0, 'M', '777 123 456'), (3, 0, 'L', '21')])
