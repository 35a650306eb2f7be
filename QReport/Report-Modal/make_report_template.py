#!/usr/bin/python3
"""Packs the report template from the readable parts beside this script.

    make_report_template.py word|wps OUTPUT

The two templates differ only where the chart's data sheet has its header:
the Word chart keeps it in row 1 (categories in column A, values in B), the
WPS chart in row 2 (columns B and C), as each branch of the report's chart
filling expects. Only the standard library is used.
"""
import io
import os
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))

VARIANTS = {
    'word': {'@HEADER_ROW@': '1', '@CAT_HEADER_CELL@': 'A1', '@SERIES_CELL@': 'B1',
             '@SERIES_REF@': 'Sheet1!$B$1', '@CAT_REF@': 'Sheet1!$A$2:$A$2',
             '@VAL_REF@': 'Sheet1!$B$2:$B$2', '@TEMPLATE_NAME@': 'Report-Sonar.dot'},
    'wps': {'@HEADER_ROW@': '2', '@CAT_HEADER_CELL@': 'B2', '@SERIES_CELL@': 'C2',
            '@SERIES_REF@': 'Sheet1!$C$2', '@CAT_REF@': 'Sheet1!$B$3:$B$3',
            '@VAL_REF@': 'Sheet1!$C$3:$C$3', '@TEMPLATE_NAME@': 'Report-Sonar_wps.dot'},
}


def parts(folder, variant):
    """Every file below folder as (package name, bytes), [Content_Types].xml first."""
    found = []
    for root, _, files in os.walk(folder):
        for name in files:
            path = os.path.join(root, name)
            text = open(path, 'rb').read()
            for key, value in variant.items():
                text = text.replace(key.encode(), value.encode())
            found.append((os.path.relpath(path, folder).replace(os.sep, '/'), text))
    found.sort(key=lambda part: (part[0] != '[Content_Types].xml', part[0]))
    return found


def pack(entries):
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, 'w', zipfile.ZIP_DEFLATED) as package:
        for name, data in entries:
            package.writestr(zipfile.ZipInfo(name, (1980, 1, 1, 0, 0, 0)), data, zipfile.ZIP_DEFLATED)
    return buffer.getvalue()


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in VARIANTS:
        sys.exit('usage: make_report_template.py word|wps OUTPUT')
    variant = VARIANTS[sys.argv[1]]
    workbook = pack(parts(os.path.join(HERE, 'workbook'), variant))
    entries = parts(os.path.join(HERE, 'package'), variant)
    entries.append(('word/embeddings/Microsoft_Excel_Worksheet.xlsx', workbook))
    os.makedirs(os.path.dirname(os.path.abspath(sys.argv[2])), exist_ok=True)
    with open(sys.argv[2], 'wb') as out:
        out.write(pack(entries))


if __name__ == '__main__':
    main()
