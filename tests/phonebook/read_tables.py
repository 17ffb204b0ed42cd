#!/usr/bin/python3
"""Reads the four phone book tables of DIR with MODULE (dbf or dbfread) and
prints one line per field ("T Name TYPE LENGTH DECIMALS") and per record
("R Table field=value|...")."""
import sys

folder, module = sys.argv[1], sys.argv[2]
names = ['Firms', 'Repres', 'Contacts', 'Nums']


def show(v):
    if isinstance(v, str):
        return v.rstrip().replace('\r\n', '\\n')
    if isinstance(v, float) and v == int(v):
        return str(int(v))
    if v is None:
        return ''
    return str(v)


if module == 'dbf':
    import dbf
    for n in names:
        t = dbf.Table('%s/%s.dbf' % (folder, n))
        t.open(dbf.READ_ONLY)
        print('V', n, t.codepage.name)
        for f in t.field_names:
            info = t.field_info(f)
            print('F', n, f.upper(), chr(info.field_type), info.length, info.decimal)
        for rec in t:
            if dbf.is_deleted(rec):
                continue
            print('R', n, '|'.join('%s=%s' % (f.upper(), show(rec[f])) for f in t.field_names))
        t.close()
else:
    import dbfread
    for n in names:
        t = dbfread.DBF('%s/%s.dbf' % (folder, n), encoding='cp1250', char_decode_errors='strict')
        print('V', n, hex(t.header.dbversion))
        for f in t.fields:
            print('F', n, f.name, f.type, f.length, f.decimal_count)
        for rec in t:
            print('R', n, '|'.join('%s=%s' % (k, show(v)) for k, v in rec.items()))
