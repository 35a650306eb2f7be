"""One layout pass of LibreOffice Writer over a saved copy of a report.

    python3 - DOCUMENT PROFILE_FOLDER SOFFICE   (the script comes on stdin)

Starts a headless Writer of its own (private profile, private pipe), opens
the copy hidden, updates every index (so the layout holds the table of
contents as it will be), then prints one JSON object on stdout:
    {"pages": N, "headings": [[level, text, page], ...]}
The headings are the body's paragraphs with an outline level, in order.
The Writer started here is always ended before the script exits.
"""
import json
import os
import subprocess
import sys
import time

import uno
from com.sun.star.beans import PropertyValue
from com.sun.star.connection import NoConnectException

CONNECT_SECONDS = 30
EXIT_SECONDS = 10


def prop(name, value):
    p = PropertyValue()
    p.Name, p.Value = name, value
    return p


def connect(pipe, office):
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
    deadline = time.monotonic() + CONNECT_SECONDS
    while True:
        try:
            return resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
        except NoConnectException:
            if office.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError("LibreOffice did not accept the connection")
            time.sleep(0.05)


def measure(document):
    for i in range(document.getDocumentIndexes().getCount()):
        document.getDocumentIndexes().getByIndex(i).update()
    cursor = document.getCurrentController().getViewCursor()
    headings = []
    paragraphs = document.getText().createEnumeration()
    while paragraphs.hasMoreElements():
        paragraph = paragraphs.nextElement()
        if not paragraph.supportsService("com.sun.star.text.Paragraph"):
            continue
        level = paragraph.getPropertyValue("OutlineLevel")
        if level > 0:
            cursor.gotoRange(paragraph.getStart(), False)
            headings.append([level, paragraph.getString(), cursor.getPage()])
    cursor.jumpToLastPage()
    return {"pages": cursor.getPage(), "headings": headings}


def main():
    document_path, profile, soffice = sys.argv[1:4]
    pipe = "ardvane_layout_%d_%d" % (os.getpid(), int(time.time() * 1000))
    office = subprocess.Popen(
        [soffice, "-env:UserInstallation=" + uno.systemPathToFileUrl(profile),
         "--headless", "--invisible", "--norestore", "--nologo", "--nodefault", "--nolockcheck",
         "--accept=pipe,name=%s;urp;" % pipe],
        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    desktop = None
    try:
        context = connect(pipe, office)
        desktop = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)
        url = uno.systemPathToFileUrl(os.path.abspath(document_path))
        document = desktop.loadComponentFromURL(url, "_blank", 0, (prop("Hidden", True),))
        if document is None:
            raise RuntimeError("LibreOffice could not open the document")
        try:
            result = measure(document)
        finally:
            document.close(True)
        print(json.dumps(result, ensure_ascii=False))
    finally:
        try:
            if desktop is not None:
                desktop.terminate()
        except Exception:
            pass  # the bridge drops when the office exits: that is the goal
        try:
            office.wait(timeout=EXIT_SECONDS)
        except subprocess.TimeoutExpired:
            office.kill()
            office.wait()


if __name__ == "__main__":
    main()
