// The report's automation engine against the DOCX server, with every written
// document opened in LibreOffice at the end.
#include "AutomationObject.h"
#include "AutomationRegistry.h"
#include "DeepXml.h"
#include "DocxApplication.h"
#include "DocxChart.h"
#include "DocxDocument.h"
#include "DocxPackage.h"
#include "DocxPictures.h"
#include "DocxTables.h"
#include "MiniTemplate.h"
#include "OfficeCheck.h"
#include "QWordEngine.h"
#include "WordXml.h"
#include "ZipArchive.h"
#include "ZipFixture.h"
#include "myHelper.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Registered program identifiers: which of the two is registered decides which template
// QWordEngine::Open uses and what IsWord reports.
const char *const kWps = "Kwps.Application";
const char *const kWord = "word.Application";

// Messages the server and the engine log, for counting layout passes.
QStringList g_messages;
// The handler in place before keepMessages, typically QtTest's own. Chaining to it keeps messages
// in the test log and keeps QTest::ignoreMessage working.
QtMessageHandler g_previousHandler = nullptr;

// Records every message of any type; init clears the list before each test row.
void keepMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    g_messages.append(message);
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

int layoutPasses()
{
    // QStringList::filter matches substrings, so each message containing "docx: layout pass"
    // counts once. The warning "docx: no layout pass ..." does not contain that substring and is
    // not counted.
    return g_messages.filter(QStringLiteral("docx: layout pass")).size();
}

// A document written by a test and what LibreOffice must find in it.
struct Expectation
{
    // texts are compared against the PDF's text with all whitespace removed; images and pages of
    // -1 are not checked.
    QString path;
    QStringList texts;
    int images = -1; // -1: not checked
    int pages = -1;
};

// xml() is non-const, hence the cast. QDomDocument copies share their data, and toString(-1) adds
// no whitespace, so two bodies compare exactly as strings.
QString body(const DocxDocument &document)
{
    QDomDocument copy = const_cast<DocxDocument &>(document).xml();
    return copy.toString(-1);
}

} // namespace

// Slots run in declaration order, and each data row gets init and cleanup around it.
class tst_WordEngine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void openPicksApplication_data();
    void openPicksApplication();
    void operationsWithoutDocument();
    void deepPartsRefused();
    void damagedPackagesRefused_data();
    void damagedPackagesRefused();
    void cutPackageRefused();
    void packageTooLargeRefused_data();
    void packageTooLargeRefused();
    void replaceText_data();
    void replaceText();
    void tableCells_data();
    void tableCells();
    void rowAndBlockWriters();
    void insertTable_data();
    void insertTable();
    void tableFormatting();
    void copyTableFromBookmark_data();
    void copyTableFromBookmark();
    void inlinePicture_data();
    void inlinePicture();
    void replacePicture();
    void floatingPictureInCell();
    void pictureAspectLock();
    void chartData_data();
    void chartData();
    void pageCount_data();
    void pageCount();
    void contentsRefreshedWithPages();
    void withoutLibreOffice();
    void wholeReportSendsNoUnknownMember_data();
    void wholeReportSendsNoUnknownMember();
    // Declared last so that it runs after every function that adds to m_expectations; moving it
    // earlier would leave later documents unchecked.
    void writtenDocumentsOpenInLibreOffice();

private:
    // Every file a test writes lives in m_folder, which is removed when the test object is
    // destroyed.
    QString path(const QString &name) const { return m_folder.filePath(name); }
    // Returns an empty string when writing fails, which callers check or let fail at Open.
    QString miniTemplate(const QString &name, const QString &bodyXml);
    QString picture(const QString &name, int width, int height, Qt::GlobalColor colour);
    // Always removes the word.Application registration first, then adds each one asked for with
    // DocxApplication::create. A Kwps.Application registration is only added here, never removed.
    void registerApplications(bool wps, bool word);
    // Opens the saved file again with the server's own model.
    std::unique_ptr<DocxDocument> reopen(const QString &file);
    QString reportTemplate(bool word) const;
    // Queued for the final LibreOffice check; nothing is checked at this point.
    void expect(const Expectation &expectation) { m_expectations.append(expectation); }

    QTemporaryDir m_folder;
    // Collects expectations across all functions and data rows, in the order they were written.
    QVector<Expectation> m_expectations;
};

void tst_WordEngine::initTestCase()
{
    QVERIFY(m_folder.isValid());
    // Installed once, for the whole run.
    g_previousHandler = qInstallMessageHandler(keepMessages);
}

void tst_WordEngine::init()
{
    AutomationRegistry &registry = AutomationRegistry::instance();
    // Registrations, the unknown-member list, the journal and the kept messages are reset for each
    // row, so journal and layoutPasses checks see only this row. ARDVANE_SOFFICE is unset so
    // withoutLibreOffice's value does not reach later rows.
    registry.restoreDefaults();
    registry.resetUnknownMembers();
    registry.clearJournal();
    registry.setJournalEnabled(true);
    g_messages.clear();
    qunsetenv("ARDVANE_SOFFICE");
}

// Every member string the engine sent in a test reached a member the server knows.
void tst_WordEngine::cleanup()
{
    QCOMPARE(AutomationRegistry::instance().unknownMembers(), QStringList());
}

QString tst_WordEngine::miniTemplate(const QString &name, const QString &bodyXml)
{
    const QString file = path(name);
    if (!MiniTemplate::write(file, bodyXml))
        return QString();
    return file;
}

QString tst_WordEngine::picture(const QString &name, int width, int height, Qt::GlobalColor colour)
{
    // A frame and a diagonal over the fill make cropping, stretching or mirroring visible in page
    // pictures. Returns an empty string when the PNG cannot be saved.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, width - 1, height - 1);
    painter.drawLine(0, 0, width - 1, height - 1);
    painter.end();
    const QString file = path(name);
    return image.save(file, "PNG") ? file : QString();
}

void tst_WordEngine::registerApplications(bool wps, bool word)
{
    AutomationRegistry &registry = AutomationRegistry::instance();
    registry.unregisterApplication(QLatin1String(kWord));
    if (wps)
        registry.registerApplication(QLatin1String(kWps), &DocxApplication::create);
    if (word)
        registry.registerApplication(QLatin1String(kWord), &DocxApplication::create);
}

std::unique_ptr<DocxDocument> tst_WordEngine::reopen(const QString &file)
{
    // Reads the file with DocxDocument alone, with no automation registry involved, so the checks
    // see what was written to disk. A failed open is logged with its reason and gives nullptr.
    auto document = std::make_unique<DocxDocument>();
    QString error;
    if (!document->open(file, &error)) {
        qWarning() << "reopen" << file << error;
        return nullptr;
    }
    return document;
}

QString tst_WordEngine::reportTemplate(bool word) const
{
    // Beside the test program, where the report looks for them.
    return myHelper::GetAppFilePath() + QStringLiteral("/Report-Modal/")
        + (word ? QStringLiteral("Report-Sonar.dot") : QStringLiteral("Report-Sonar_wps.dot"));
}

// --- application, documents and text -------------------------------------------

void tst_WordEngine::openPicksApplication_data()
{
    // opened says whether Open succeeds, and isWord which registration it ended up using.
    QTest::addColumn<bool>("wps");
    QTest::addColumn<bool>("word");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<bool>("isWord");

    // With both registered, the Kwps.Application template is the one opened.
    QTest::newRow("both: WPS first") << true << true << true << false;
    QTest::newRow("Word only") << false << true << true << true;
    QTest::newRow("WPS only") << true << false << true << false;
    QTest::newRow("neither") << false << false << false << false;
}

void tst_WordEngine::openPicksApplication()
{
    QFETCH(bool, wps);
    QFETCH(bool, word);
    QFETCH(bool, opened);
    QFETCH(bool, isWord);
    // Two templates with different text, so the saved document shows which one Open chose; Open
    // takes the word.Application template first.
    const QString wordDot = miniTemplate("word.dot", MiniTemplate::paragraph("WORD TEMPLATE"));
    const QString wpsDot = miniTemplate("wps.dot", MiniTemplate::paragraph("WPS TEMPLATE"));
    registerApplications(wps, word);

    // Open shows a modal dialog when no application is registered. The timer fires inside that
    // dialog's event loop every 20 ms, accepts whatever modal dialog is active and counts it, so
    // the test neither hangs nor misses the box.
    int boxes = 0;
    QTimer answer;
    connect(&answer, &QTimer::timeout, [&boxes] {
        if (auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            ++boxes;
            box->accept();
        }
    });
    answer.start(20);
    QWordEngine engine;
    QCOMPARE(engine.Open(wordDot, wpsDot, false), opened);
    answer.stop();
    QCOMPARE(boxes, opened ? 0 : 1);
    // The data tag becomes the file name: "both: WPS first" turns into "open-both:-WPS-first.docx"
    // after the blanks are replaced, then "open-both-WPS-first.docx" once the colon is removed.
    const QString saved = path(QStringLiteral("open-%1.docx").arg(QTest::currentDataTag()).replace(' ', '-').remove(':'));
    // QtTest fails the row if this message never arrives, so save must log "save Done." whether it
    // succeeds or not.
    QTest::ignoreMessage(QtDebugMsg, "save Done.");
    QCOMPARE(engine.save(saved), opened);
    engine.close(false);
    // Without an application nothing is written, not even an empty file.
    if (!opened) {
        QVERIFY(!QFileInfo::exists(saved));
        return;
    }
    QCOMPARE(engine.IsWord(), isWord);
    auto document = reopen(saved);
    QVERIFY(document);
    const QString text = WordXml::text(document->body());
    QCOMPARE(text, isWord ? QStringLiteral("WORD TEMPLATE") : QStringLiteral("WPS TEMPLATE"));
    // A template opens as a new document, and is saved as one.
    QCOMPARE(document->package().contentType(QStringLiteral("word/document.xml")),
             QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"));
    const QStringList journal = AutomationRegistry::instance().journal();
    // The very first call the engine makes must hide the application, before any document is
    // added.
    QCOMPARE(journal.first(), QStringLiteral("Application.Visible = false"));
    QVERIFY(journal.contains(QStringLiteral("Documents.Add(QString)")));
    QVERIFY(journal.contains(QStringLiteral("Application.DisplayAlerts = true")));
    QVERIFY(journal.contains(QStringLiteral("Application.Quit()")));
    // The template's one paragraph: no pictures and one page.
    expect({saved, {text}, 0, 1});
}

void tst_WordEngine::operationsWithoutDocument()
{
    QWordEngine engine;
    // Every operation needs an opened document and must report failure without one.
    QVERIFY(!engine.replaceText("x", "y"));
    QVERIFY(!engine.replacePic("x", "y.png"));
    QVERIFY(!engine.SetChartData(1, {"a"}, {"1"}));
    QVERIFY(!engine.UpdateContent("contents"));
    QVERIFY(!engine.CopyTableFromBookmark("tbDefectDetail", 2));
    QVERIFY(!engine.InsertPictureOnBookMark("x", "y.png", 10, 10));
    QVERIFY(!engine.SetCellPictureWrapFront(1, 1, 1, "y.png", 10, 10));
    QVERIFY(!engine.SetTableCellPic(1, 1, 1, "y.png", 10, 10));
    QVERIFY(!engine.InsertTableRow(1, 1, 1));
    QVERIFY(!engine.AutoAdjust(1, 0));
    QVERIFY(!engine.insertTable("x", 2, 2, {"a", "b"}));
    // No application at all: the count is -1 and nothing is touched.
    QCOMPARE(engine.GetTotalPages(), -1);
    QTest::ignoreMessage(QtDebugMsg, "save Done.");
    QVERIFY(!engine.save(path("never.docx")));
    QVERIFY(!QFileInfo::exists(path("never.docx")));
    engine.close(false);
    engine.close(false); // twice: only the reset
    // An empty journal shows that none of the refused calls reached the automation server.
    QVERIFY(AutomationRegistry::instance().journal().isEmpty());
}

// A template part nested some ten thousand levels deep would overflow the
// stack inside the DOM parser; it is refused unparsed with the reason.
void tst_WordEngine::deepPartsRefused()
{
    // 25000 levels is far past the 1024 the error names, so the refusal must come from the depth
    // check.
    const QString deep = DeepXml::Nested("w:x", 25000);
    const QString deepBody = miniTemplate("deep-body.dotx", "<w:p>" + deep + "</w:p>");
    QVERIFY(!deepBody.isEmpty());
    DocxDocument document;
    QString error;
    QVERIFY(!document.open(deepBody, &error));
    QVERIFY2(error.contains("XML nests deeper than 1024 elements"), qPrintable(error));

    // The other parts a report reads: styles, settings, charts.
    const QString plain = miniTemplate("plain.dotx", MiniTemplate::paragraph("text"));
    DocxPackage package;
    QVERIFY(package.load(plain, &error));
    QVERIFY(!package.dom("word/styles.xml").documentElement().isNull());
    // A chart root around the deep nesting, used first as the styles part and then as a chart
    // part.
    const QByteArray deepPart = "<c:chartSpace>" + deep.toUtf8() + "</c:chartSpace>";
    package.setPart("word/styles.xml", deepPart);
    QVERIFY(package.dom("word/styles.xml").documentElement().isNull());
    package.setPart("word/charts/chart1.xml", deepPart);
    DocxChart chart;
    QVERIFY(!chart.load(package, "word/charts/chart1.xml"));
}

void tst_WordEngine::damagedPackagesRefused_data()
{
    QTest::addColumn<qint64>("claimed");  // -1: the entry's real size
    QTest::addColumn<bool>("zip64");
    QTest::addColumn<int>("keptBytes");   // -1: all its compressed bytes
    QTest::addColumn<QString>("reason");  // empty: the package loads

    // Claims here are exact bytes, so the reasons below name them: 4 GiB + 16 is 4294967312, and 3
    // GiB is 3221225472.
    const qint64 gib = Q_INT64_C(1) << 30;
    QTest::newRow("sound") << qint64(-1) << false << -1 << "";
    QTest::newRow("sound, zip64 sizes") << qint64(-1) << true << -1 << "";
    // These two need the zip64 extra field, since the claims do not fit 32 bits.
    QTest::newRow("zip64 size past 2^32") << 4 * gib + 16 << true << -1 << "claims 4294967312 bytes";
    QTest::newRow("4 GiB") << 4 * gib << true << -1 << "claims 4294967296 bytes";
    // 3 GiB still fits a 32-bit field, so no zip64 is used, and the claim alone must trigger the
    // refusal.
    QTest::newRow("3 GiB, no zip64") << 3 * gib << false << -1 << "claims 3221225472 bytes";
    // kLargestEntry is 268435456, so one byte more is 268435457.
    QTest::newRow("one byte past the cap") << ZipArchive::kLargestEntry + 1 << false << -1 << "claims 268435457 bytes";
    // A 1 MiB claim for about 64 KiB of content: the refusal names the entry.
    QTest::newRow("shorter than it claims") << qint64(1 << 20) << false << -1 << "word/document.xml";
    // Only 40 compressed bytes are written, so the entry's data ends inside what follows it.
    QTest::newRow("data cut inside the entry") << qint64(-1) << false << 40 << "word/document.xml";
}

// Every part of a package is read into memory: an entry is sized from its
// 64-bit claim, checked against the cap, and must deliver all it claims.
// Anything else refuses the whole package with the entry's name.
void tst_WordEngine::damagedPackagesRefused()
{
    QFETCH(qint64, claimed);
    QFETCH(bool, zip64);
    QFETCH(int, keptBytes);
    QFETCH(QString, reason);
    QByteArray content;
    // At least 64 KiB of varying numbers, so the document part is large and does not deflate to
    // almost nothing, and a short claim or cut really falls inside it.
    for (int i = 0; content.size() < 64 * 1024; ++i)
        content += "<w:p><w:r><w:t>" + QByteArray::number(i * 7919 % 10007) + "</w:t></w:r></w:p>";
    // The middle entry carries the row's claim, zip64 choice and cut; the others are sound.
    const QVector<ZipFixture::Entry> entries = {
        {"[Content_Types].xml", "<Types/>"},
        {"word/document.xml", content, claimed, zip64, keptBytes},
        {"word/styles.xml", "<w:styles/>"},
    };
    ZipArchive::Entries read;
    QString error;
    const bool loaded = ZipArchive::readBytes(ZipFixture::Package(entries), read, &error);
    // Empty reason means the package must load; any reason means it must be refused.
    QCOMPARE(loaded, reason.isEmpty());
    if (loaded) {
        QCOMPARE(read.size(), 3);
        QCOMPARE(read[1].first, QStringLiteral("word/document.xml"));
        // A sound package must give back the content byte for byte.
        QCOMPARE(read[1].second, content);
        return;
    }
    qInfo("refused: %s", qPrintable(error));
    QVERIFY2(error.contains(reason), qPrintable(error));
}

// A package cut off inside an entry has lost its directory: nothing is read.
void tst_WordEngine::cutPackageRefused()
{
    // A long run of one letter makes a large part, so the cut below falls well before the
    // package's end.
    const QString whole = miniTemplate("whole.dotx", MiniTemplate::paragraph(QString(20000, QLatin1Char('x'))));
    QFile file(whole);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ZipArchive::Entries read;
    QString error;
    // The whole file reads, so the refusal below is due only to the cut.
    QVERIFY(ZipArchive::readBytes(bytes, read, &error));
    const int documentAt = bytes.indexOf("word/document.xml");
    QVERIFY(documentAt > 0);
    // Keeps 40 bytes past the first occurrence of the part name, so the central directory and end
    // record at the end of the file are gone.
    QVERIFY(!ZipArchive::readBytes(bytes.left(documentAt + 40), read, &error));
    qInfo("refused: %s", qPrintable(error));
    QVERIFY(!error.isEmpty());
}

void tst_WordEngine::packageTooLargeRefused_data()
{
    QTest::addColumn<int>("entries");     // of the size below, besides the package's own parts
    QTest::addColumn<qint64>("zeros");    // each entry's content, in zero bytes
    QTest::addColumn<qint64>("claimed");  // -1: what it holds; else the size its headers give
    QTest::addColumn<int>("refusal");     // ZipArchive::Refusal
    QTest::addColumn<QString>("reason");

    // The caps show in the reasons: 536870912 bytes (512 MiB) for a package and 268435456 bytes
    // (256 MiB) for an entry.
    const qint64 mib = 1 << 20;
    const int none = int(ZipArchive::Refusal::None);
    const int tooLarge = int(ZipArchive::Refusal::TooLarge);
    const int unreadable = int(ZipArchive::Refusal::Unreadable);
    // 2 entries of 3 MiB each stay within both caps and must be read whole.
    QTest::newRow("a few megabytes of zeros") << 2 << 3 * mib << qint64(-1) << none << "";
    // Each entry under the entry cap, together past the package's: a zip
    // bomb of a few hundred kilobytes.
    QTest::newRow("three entries of 200 MiB zeros") << 3 << 200 * mib << qint64(-1) << tooLarge
                                                    << "more than the 536870912 a package may hold";
    // The sizes claimed are what counts, before anything is inflated: the
    // refusal names the cap, not the data that falls short of the claim.
    QTest::newRow("claims past the cap, data short") << 3 << mib << 200 * mib << tooLarge
                                                     << "more than the 536870912 a package may hold";
    // One claim one byte past the entry cap is refused as too large, whatever the package total.
    QTest::newRow("one entry past the entry cap") << 1 << mib << ZipArchive::kLargestEntry + 1 << tooLarge
                                                  << "more than the 268435456 an entry may hold";
    // A 2 MiB claim within both caps but holding 1 MiB: the entry cannot deliver what it claims,
    // so it is Unreadable, not TooLarge.
    QTest::newRow("within the caps, data short") << 1 << mib << 2 * mib << unreadable << "holds";
}

// A package is refused whole once its entries claim more together than a
// package may hold, before any of them is inflated, and the refusal says
// it was too large.
void tst_WordEngine::packageTooLargeRefused()
{
    QFETCH(int, entries);
    QFETCH(qint64, zeros);
    QFETCH(qint64, claimed);
    QFETCH(int, refusal);
    QFETCH(QString, reason);
    QVector<ZipFixture::Entry> parts = {
        {"[Content_Types].xml", "<Types/>"},
        {"word/document.xml", "<w:document/>"},
    };
    // Each zero entry is named zeros1.bin, zeros2.bin and so on, and claims the row's size or its
    // real one.
    for (int i = 0; i < entries; ++i) {
        ZipFixture::Entry zero{QStringLiteral("word/media/zeros%1.bin").arg(i + 1), {}, claimed};
        zero.zeros = zeros;
        parts.append(zero);
    }
    const QByteArray package = ZipFixture::Package(parts);
    // Zero entries deflate to about a thousandth, so even 600 MiB of content stays under a
    // megabyte of package.
    QVERIFY(package.size() < 1024 * 1024);

    ZipArchive::Entries read;
    QString error;
    // Starts as Unreadable, so a None result must have been set by readBytes.
    ZipArchive::Refusal why = ZipArchive::Refusal::Unreadable;
    QElapsedTimer clock;
    clock.start();
    const bool loaded = ZipArchive::readBytes(package, read, &error, &why);
    qInfo("%s in %lld ms: %s", loaded ? "read" : "refused", clock.elapsed(), qPrintable(error));
    QCOMPARE(int(why), refusal);
    QCOMPARE(loaded, reason.isEmpty());
    if (loaded) {
        QCOMPARE(read.size(), 2 + entries);
        // Only the last entry is compared, as int(zeros) zero bytes; the sound row holds 3 MiB
        // each.
        QCOMPARE(read.last().second, QByteArray(int(zeros), '\0'));
        return;
    }
    QVERIFY2(error.contains(reason), qPrintable(error));
    // A refused package leaves no entries behind, not even the ones read before the refusal.
    QVERIFY(read.isEmpty());
}

void tst_WordEngine::replaceText_data()
{
    QTest::addColumn<QString>("bookmark");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // the paragraph afterwards

    QTest::newRow("Chinese") << "lbProjectName" << QStringLiteral("排水管道检测一号") << QStringLiteral("工程名称：排水管道检测一号。");
    QTest::newRow("Latin with blanks") << "lbProjectName" << "  Line 7 / East  " << QStringLiteral("工程名称：  Line 7 / East  。");
    // An empty replacement removes the old text and leaves the paragraph's other runs.
    QTest::newRow("empty") << "lbProjectName" << "" << QStringLiteral("工程名称：。");
    // Replacing at a bookmark that does not exist still succeeds, and the paragraph keeps its old
    // text.
    QTest::newRow("missing bookmark") << "lbNoSuchPlace" << "lost" << QStringLiteral("工程名称：旧名称。");
    // lbEmpty is the second paragraph's bookmark, with nothing around it, so the new text becomes
    // the whole paragraph.
    QTest::newRow("empty bookmark") << "lbEmpty" << QStringLiteral("共 3 页") << QStringLiteral("共 3 页");
}

void tst_WordEngine::replaceText()
{
    QFETCH(QString, bookmark);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // Paragraph 1 holds lbProjectName around bold old text, and paragraph 2 the empty lbEmpty,
    // with id 2 so the ids differ.
    const QString dot = miniTemplate("text.dot", MiniTemplate::bookmarked(QStringLiteral("工程名称："), "lbProjectName",
                                                                          QStringLiteral("旧名称"), QStringLiteral("。"))
                                                     + MiniTemplate::bookmarked(QString(), "lbEmpty", QString(),
                                                                                QString(), 2));
    QWordEngine engine;
    QVERIFY(engine.Open(dot, dot, false));
    QVERIFY(engine.replaceText(bookmark, text));
    QVERIFY(engine.replaceText(bookmark, text)); // the bookmark stays around the new text
    const QString saved = path(QStringLiteral("text-%1.docx").arg(QTest::currentDataTag()).replace(' ', '-'));
    QVERIFY(engine.save(saved));
    engine.close(false);

    auto document = reopen(saved);
    QVERIFY(document);
    const QList<QDomElement> paragraphs = WordXml::children(document->body(), "w:p");
    // Each bookmark is checked in its own paragraph.
    const QString written = bookmark == QLatin1String("lbEmpty") ? WordXml::text(paragraphs.at(1))
                                                                  : WordXml::text(paragraphs.at(0));
    QCOMPARE(written, expected);
    // An empty replacement leaves no run to check, and a missing bookmark has none either.
    if (bookmark == QLatin1String("lbProjectName") && !text.isEmpty()) {
        // The new run keeps the properties of the run it replaced.
        QCOMPARE(document->text(DocxRange::ofBookmark(bookmark)), text);
        const QDomElement run = document->runs(DocxRange::ofBookmark(bookmark)).value(0);
        // The bold comes from MiniTemplate::bookmarked, so it can only be present if the replacing
        // run took over the old run's w:rPr.
        QVERIFY(!run.firstChildElement("w:rPr").firstChildElement("w:b").isNull());
    }
    // The text appended before a freshly written page ends up on the same single page.
    expect({saved, {expected.trimmed()}, 0, 1});
}

// --- tables ----------------------------------------------------------------------

void tst_WordEngine::tableCells_data()
{
    QTest::addColumn<int>("table");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("cellNow"); // "" when nothing may change

    // Table 1 has 3 rows and 3 columns, so row 2, column 3 held "1.2.3".
    QTest::newRow("first table") << 1 << 2 << 3 << "1.2.3";
    // In the merged first row, column 2 is the second cell, which covers grid column 3 and held
    // "2.1.3".
    QTest::newRow("second table, merged first row") << 2 << 1 << 2 << "2.1.3";
    // Table 0, table 3, row 9 and column 4 all fall outside, so nothing may be written anywhere.
    QTest::newRow("table 0") << 0 << 1 << 1 << "";
    QTest::newRow("table beyond") << 3 << 1 << 1 << "";
    QTest::newRow("row beyond") << 1 << 9 << 1 << "";
    QTest::newRow("column beyond") << 1 << 1 << 4 << "";
}

void tst_WordEngine::tableCells()
{
    QFETCH(int, table);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, cellNow);
    // Table 2's first row joins its first two cells: the row has two cells.
    QString second = MiniTemplate::table(2, 3, "2.");
    // Swaps everything from the start of cell 2.1.1 to the end of cell 2.1.2's properties for one
    // tcPr with gridSpan 2 and width 6000. What remains is a single merged cell holding the
    // paragraph "2.1.2". The search string depends on MiniTemplate::table giving 3000 per column
    // for 3 columns.
    second.replace(QStringLiteral("<w:tc><w:tcPr><w:tcW w:w=\"3000\" w:type=\"dxa\"/></w:tcPr><w:p><w:r><w:t "
                                  "xml:space=\"preserve\">2.1.1</w:t></w:r></w:p></w:tc><w:tc><w:tcPr><w:tcW w:w=\"3000\" "
                                  "w:type=\"dxa\"/></w:tcPr>"),
                   QStringLiteral("<w:tc><w:tcPr><w:tcW w:w=\"6000\" w:type=\"dxa\"/><w:gridSpan w:val=\"2\"/></w:tcPr>"));
    // The "between" paragraph keeps the two tables apart, and the closing empty paragraph ends the
    // body after the second table.
    const QString dot = miniTemplate("cells.dot", MiniTemplate::table(3, 3, "1.") + MiniTemplate::paragraph("between")
                                                      + second + MiniTemplate::paragraph(""));
    QWordEngine engine;
    QVERIFY(engine.Open(dot, dot, false));
    const QString text = QStringLiteral("写入 %1").arg(QTest::currentDataTag());
    // The result is not checked: the reopened body shows whether the text was written.
    engine.SetTableCellString(table, row, column, text);
    // Tags with commas, e.g. "second table, merged first row", lose them in the file name.
    const QString saved = path(QStringLiteral("cells-%1.docx").arg(QTest::currentDataTag()).replace(' ', '-').remove(','));
    QVERIFY(engine.save(saved));
    engine.close(false);

    auto document = reopen(saved);
    QVERIFY(document);
    const QString all = WordXml::text(document->body());
    if (cellNow.isEmpty()) {
        QVERIFY(!all.contains(text));
        return;
    }
    const QDomElement cell = DocxTables::cell(document->tables().at(table - 1), row, column);
    QCOMPARE(WordXml::text(cell), text);
    QVERIFY(!all.contains(cellNow)); // the cell's old text is gone
    // The cell next to the written one keeps its text: "1.2.2" in table 1, and in table 2 the
    // merged cell's "2.1.2".
    QVERIFY(all.contains(table == 1 ? "1.2.2" : "2.1.2")); // its neighbours stay
    expect({saved, {text}, 0, 1});
}

void tst_WordEngine::rowAndBlockWriters()
{
    // 4 rows and 7 columns with no prefix, so each cell reads "row.column", e.g. "1.3".
    const QString dot = miniTemplate("rows.dot", MiniTemplate::table(4, 7, "") + MiniTemplate::paragraph(""));
    QWordEngine engine;
    QVERIFY(engine.Open(dot, dot, false));
    QStringList stepTwo = {"a", "b", "c"};
    engine.SetTableRowString(1, 1, 2, stepTwo, 2); // columns 2, 4, 6
    QStringList stepZero = {"x", "y", "z"};
    engine.SetTableRowString(1, 2, 1, stepZero, 0); // one cell, the last string stays
    QStringList tooLong = {"p", "q", "r"};
    engine.SetTableRowString(1, 3, 6, tooLong, 1); // column 8 does not exist
    QList<QStringList> block = {{"m", "n"}, {}, {"o"}};
    engine.SetTableString(1, 1, 7, block, 1, 2); // rows 1 and 5: the empty list still moves on
    QVERIFY(!engine.InsertTableRow(1, 2, 0));
    QVERIFY(engine.InsertTableRow(1, 4, 2));
    engine.SetTableRowHeight(1, 1, 30.5f);
    QVERIFY(engine.save(path("rows.docx")));
    engine.close(false);

    auto document = reopen(path("rows.docx"));
    QVERIFY(document);
    const QDomElement table = document->tables().at(0);
    auto cell = [&](int r, int c) { return WordXml::text(DocxTables::cell(table, r, c)); };
    // Column 3 keeps "1.3", showing that step 2 skipped it.
    QCOMPARE(QStringList({cell(1, 2), cell(1, 4), cell(1, 6), cell(1, 3)}), QStringList({"a", "b", "c", "1.3"}));
    // With step 0 every string goes to column 1, so "z", written last, stays and column 2 keeps
    // "2.2".
    QCOMPARE(QStringList({cell(2, 1), cell(2, 2)}), QStringList({"z", "2.2"}));
    // Starting at column 6, "p" and "q" fill columns 6 and 7, and "r" has no column to go to.
    QCOMPARE(QStringList({cell(3, 6), cell(3, 7)}), QStringList({"p", "q"}));
    // "m" lands in row 1, column 7. The rows inserted afterwards are empty, so nothing from the
    // block was written into a row that did not exist yet.
    QCOMPARE(cell(1, 7), QStringLiteral("m"));
    // 4 template rows plus 2 inserted after row 4.
    QCOMPARE(WordXml::children(table, "w:tr").size(), 6);
    QCOMPARE(QStringList({cell(5, 1), cell(6, 7)}), QStringList({"", ""})); // new rows are empty
    const QDomElement height = DocxTables::row(table, 1).firstChildElement("w:trPr").firstChildElement("w:trHeight");
    // 30.5 points are 610 twips (20 per point).
    QCOMPARE(height.attribute("w:val"), QStringLiteral("610")); // twips
    QVERIFY(AutomationRegistry::instance().journal().contains("Selection.InsertRowsBelow(int)"));
    expect({path("rows.docx"), {"a", "z", "p"}, 0, 1});
}

void tst_WordEngine::insertTable_data()
{
    QTest::addColumn<bool>("headerForm");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("bookmark");
    QTest::addColumn<bool>("made");

    // Three headers for three columns, with two rows.
    QTest::newRow("headers") << true << 3 << "place" << true;
    // Three headers cannot fill four columns, so no table is made.
    QTest::newRow("headers, one column short") << true << 4 << "place" << false;
    QTest::newRow("headers, missing bookmark") << true << 3 << "nowhere" << false;
    QTest::newRow("rows of strings") << false << 3 << "place" << true;
    QTest::newRow("rows, missing bookmark") << false << 3 << "nowhere" << false;
}

void tst_WordEngine::insertTable()
{
    QFETCH(bool, headerForm);
    QFETCH(int, columns);
    QFETCH(QString, bookmark);
    QFETCH(bool, made);
    const QString dot = miniTemplate("insert.dot", MiniTemplate::bookmarked("Before ", "place", "here", " after")
                                                       + MiniTemplate::paragraph("closing"));
    QWordEngine engine;
    QVERIFY(engine.Open(dot, dot, false));
    // Two overloads: headers with a row count, or the rows' own strings with a column count. Both
    // return the new table's object, or nullptr when nothing was made.
    AutomationObject *table = headerForm
        ? engine.insertTable(bookmark, 2, columns, {"甲", "乙", "丙"})
        : engine.insertTable(bookmark, columns, {{"a1", "a2", "a3"}, {"b1", "b2", "b3"}});
    QCOMPARE(table != nullptr, made);
    if (table) {
        // Width is in points: 100 points become the gridCol width of 2000 twips checked below.
        engine.setColumnWidth(table, 2, 100);
        engine.SetTableCellString(table, 2, 3, "by object");
    }
    const QString saved = path(QStringLiteral("insert-%1.docx").arg(QTest::currentDataTag()).replace(' ', '-').remove(','));
    QVERIFY(engine.save(saved));
    engine.close(false);

    auto document = reopen(saved);
    QVERIFY(document);
    QCOMPARE(document->tables().size(), made ? 1 : 0);
    if (!made) {
        // WordXml::text joins paragraphs without a separator, so the unchanged body reads "Before
        // here afterclosing".
        QCOMPARE(WordXml::text(document->body()), QStringLiteral("Before here afterclosing"));
        return;
    }
    const QDomElement created = document->tables().at(0);
    QCOMPARE(WordXml::children(created, "w:tr").size(), 2);
    QCOMPARE(WordXml::children(DocxTables::row(created, 1), "w:tc").size(), 3);
    const QString first = headerForm ? QStringLiteral("甲") : QStringLiteral("a1");
    QCOMPARE(WordXml::text(DocxTables::cell(created, 1, 1)), first);
    QCOMPARE(WordXml::text(DocxTables::cell(created, 2, 3)), QStringLiteral("by object"));
    // The first row is bold, the second is not.
    QVERIFY(!WordXml::descendants(DocxTables::cell(created, 1, 2), "w:b").isEmpty());
    QVERIFY(WordXml::descendants(DocxTables::cell(created, 2, 2), "w:b").isEmpty());
    // Six single borders, and the column set to 100 points.
    const QDomElement borders = created.firstChildElement("w:tblPr").firstChildElement("w:tblBorders");
    QCOMPARE(WordXml::children(borders, "w:insideV").value(0).attribute("w:val"), QStringLiteral("single"));
    // A w:tblBorders with exactly six children: top, left, bottom, right, insideH and insideV.
    QCOMPARE(borders.childNodes().size(), 6);
    QCOMPARE(WordXml::children(created.firstChildElement("w:tblGrid"), "w:gridCol").at(1).attribute("w:w"),
             QStringLiteral("2000"));
    // The table stands after the bookmark's paragraph, which keeps its text.
    QCOMPARE(WordXml::text(created.previousSiblingElement("w:p")), QStringLiteral("Before here"));
    QCOMPARE(created.previousSiblingElement("w:p").firstChildElement("w:pPr").firstChildElement("w:jc").attribute("w:val"),
             QStringLiteral("center"));
    expect({saved, {first, "by object", "closing"}, 0, 1});
}

void tst_WordEngine::tableFormatting()
{
    const QString dot = miniTemplate("format.dot", MiniTemplate::table(2, 2, "") + MiniTemplate::paragraph("tail")
                                                       + MiniTemplate::paragraph("last"));
    QWordEngine engine;
    QVERIFY(engine.Open(dot, dot, false));
    // The template's own body, serialised as a reference for the refused calls below.
    const QString before = body(*reopen(dot));
    // Behaviour 3 and -1 are out of range and table 2 does not exist, so each call is refused.
    QVERIFY(!engine.AutoAdjust(1, 3));
    QVERIFY(!engine.AutoAdjust(1, -1));
    QVERIFY(!engine.AutoAdjust(2, 0));
    QVERIFY(engine.save(path("format-unchanged.docx")));
    // The refused calls leave the body byte for byte as it was.
    QCOMPARE(body(*reopen(path("format-unchanged.docx"))), before);

    // Behaviour 0 writes a fixed layout and behaviour 2 an autofit one, as the two saves below
    // show.
    QVERIFY(engine.AutoAdjust(1, 0));
    auto layoutOf = [&](const QString &file) {
        return reopen(file)->tables().at(0).firstChildElement("w:tblPr").firstChildElement("w:tblLayout").attribute("w:type");
    };
    QVERIFY(engine.save(path("format-fixed.docx")));
    QCOMPARE(layoutOf(path("format-fixed.docx")), QStringLiteral("fixed"));
    QVERIFY(engine.AutoAdjust(1, 2));
    // The low byte is red in this encoding, so 0x0000FF becomes the fill FF0000.
    engine.SetTableCellColor(1, 1, 2, 0x0000FF); // red in the object model's encoding
    // SetFont acts on this selection, cell (2, 1).
    engine.TableCellSelect(1, 2, 1);
    // 14 points become sz 28, since w:sz counts half-points.
    engine.SetFont(QStringLiteral("DejaVu Serif"), 14.0f, true);
    engine.InsertPageBreak(); // below the table, before "tail"
    QVERIFY(engine.save(path("format.docx")));
    engine.close(false);

    auto document = reopen(path("format.docx"));
    QCOMPARE(layoutOf(path("format.docx")), QStringLiteral("autofit"));
    const QDomElement table = document->tables().at(0);
    const QDomElement shading = DocxTables::cell(table, 1, 2).firstChildElement("w:tcPr").firstChildElement("w:shd");
    QCOMPARE(shading.attribute("w:fill"), QStringLiteral("FF0000"));
    QCOMPARE(shading.attribute("w:color"), QStringLiteral("auto"));
    const QDomElement font = WordXml::descendants(DocxTables::cell(table, 2, 1), "w:r").value(0).firstChildElement("w:rPr");
    QCOMPARE(font.firstChildElement("w:rFonts").attribute("w:ascii"), QStringLiteral("DejaVu Serif"));
    QCOMPARE(font.firstChildElement("w:sz").attribute("w:val"), QStringLiteral("28"));
    QVERIFY(!font.firstChildElement("w:b").isNull());
    const QDomElement tail = table.nextSiblingElement("w:p");
    // The page break reads as a form feed in the paragraph's text, ahead of "tail".
    QCOMPARE(WordXml::text(tail), QStringLiteral("\ftail"));
    QCOMPARE(WordXml::descendants(tail, "w:br").value(0).attribute("w:type"), QStringLiteral("page"));
    // The break puts "tail" and "last" on a second page.
    expect({path("format.docx"), {"tail", "last"}, 0, 2});
}

// --- copying the bookmarked table --------------------------------------------------

void tst_WordEngine::copyTableFromBookmark_data()
{
    QTest::addColumn<QString>("bookmark");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("copied");

    QTest::newRow("three copies") << "tbDefectDetail" << 3 << true;
    QTest::newRow("one copy") << "tbDefectDetail" << 1 << true;
    QTest::newRow("count 0") << "tbDefectDetail" << 0 << false;
    QTest::newRow("negative count") << "tbDefectDetail" << -2 << false;
    QTest::newRow("missing bookmark") << "tbNothing" << 3 << false;
}

void tst_WordEngine::copyTableFromBookmark()
{
    QFETCH(QString, bookmark);
    QFETCH(int, count);
    QFETCH(bool, copied);
    // The bookmark runs from the first cell to the last, as in the report.
    QString detail = MiniTemplate::table(3, 2, "D");
    // Puts bookmarkStart after the run of D1.1 and bookmarkEnd after the run of D3.2, so the
    // bookmark spans the table from its first cell to its last.
    detail.replace(QStringLiteral("<w:t xml:space=\"preserve\">D1.1</w:t></w:r>"),
                   QStringLiteral("<w:t xml:space=\"preserve\">D1.1</w:t></w:r><w:bookmarkStart w:id=\"7\" w:name=\"tbDefectDetail\"/>"));
    detail.replace(QStringLiteral("<w:t xml:space=\"preserve\">D3.2</w:t></w:r>"),
                   QStringLiteral("<w:t xml:space=\"preserve\">D3.2</w:t></w:r><w:bookmarkEnd w:id=\"7\"/>"));
    // The one-cell table T comes first, so the bookmarked table is table 2.
    const QString dot = miniTemplate("copy.dot", MiniTemplate::table(1, 1, "T") + MiniTemplate::paragraph("Details")
                                                     + detail + MiniTemplate::paragraph("After the details"));
    QWordEngine engine;
    QVERIFY(engine.Open(dot, dot, false));
    QCOMPARE(engine.CopyTableFromBookmark(bookmark, count), copied);
    // The first table, the bookmarked one, and one more per copy.
    const int tables = 2 + (copied ? count : 0);
    // Each copy is a table of its own: fill them in document order.
    for (int t = 2; t <= tables; ++t)
        engine.SetTableCellString(t, 3, 2, QStringLiteral("defect %1").arg(t - 1));
    const QString saved = path(QStringLiteral("copy-%1.docx").arg(QTest::currentDataTag()).replace(' ', '-'));
    QVERIFY(engine.save(saved));
    engine.close(false);

    auto document = reopen(saved);
    QVERIFY(document);
    QCOMPARE(document->tables().size(), tables);
    // table, empty paragraph, table, ... and the paragraph that followed stays last.
    QStringList sequence;
    // Walks the siblings from the bookmarked table to the end of the body: tables and paragraphs
    // only.
    for (QDomElement e = document->tables().at(1); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() == QLatin1String("w:tbl"))
            sequence << QStringLiteral("table");
        else if (e.tagName() == QLatin1String("w:p"))
            sequence << (WordXml::text(e).isEmpty() ? QStringLiteral("new paragraph") : WordXml::text(e));
    }
    QStringList expected = {QStringLiteral("table")};
    for (int i = 0; i < (copied ? count : 0); ++i)
        expected << QStringLiteral("new paragraph") << QStringLiteral("table");
    expected << QStringLiteral("After the details");
    QCOMPARE(sequence, expected);
    // Only the template's table keeps the bookmark.
    QCOMPARE(WordXml::descendants(document->body(), "w:bookmarkStart").size(), 1);
    // The bookmark still resolves to the original table, not to a copy.
    QCOMPARE(document->bookmarkRange("tbDefectDetail").element, document->tables().at(1));
    QStringList texts;
    for (int t = 2; t <= tables; ++t) {
        QCOMPARE(WordXml::text(DocxTables::cell(document->tables().at(t - 1), 3, 2)), QStringLiteral("defect %1").arg(t - 1));
        QCOMPARE(WordXml::text(DocxTables::cell(document->tables().at(t - 1), 2, 1)), QStringLiteral("D2.1"));
        texts << QStringLiteral("defect %1").arg(t - 1);
    }
    const QStringList journal = AutomationRegistry::instance().journal();
    if (copied) {
        // One paste per copy: with count 3 the journal holds three PasteAndFormat calls.
        QCOMPARE(journal.filter("PasteAndFormat").size(), count);
        QVERIFY(journal.contains("Selection.PasteAndFormat (wdPasteDefault)"));
        QVERIFY(journal.contains("Selection.MoveDown(wdLine,2)"));
    } else {
        // A refused copy makes no Selection call at all, so the document is untouched.
        QVERIFY(journal.filter("Selection.").isEmpty());
    }
    // The page count is left unchecked (-1) because the number of copies changes it.
    expect({saved, texts << "After the details", 0, -1});
}

// --- pictures ------------------------------------------------------------------------

void tst_WordEngine::inlinePicture_data()
{
    QTest::addColumn<QString>("where"); // a bookmark, or "cell" for table 1 (1,1)
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("placed");
    // Pictures come in at 96 pixels to the inch, i.e. 0.75 point per pixel. Width is set first and
    // height second, each scaling the other through the locked aspect.
    QTest::addColumn<QSizeF>("shown"); // points, after width then height with the aspect kept

    // 400 by 200 pixels is 2:1: width 400 gives height 200, and height 200 then keeps width 400.
    QTest::newRow("at a bookmark, wide") << "bmpExpand2D" << "wide.png" << 400 << 200 << true << QSizeF(400, 200);
    // The report's two overview pictures: the height wins.
    QTest::newRow("at a bookmark, wall plan") << "bmpExpand2D" << "plan.png" << 739 << 395 << true
                                              << QSizeF(739.0 * 395 / (1200.0 * 739 / 450), 395);
    // model.png is 1024 by 768 pixels, i.e. 768 by 576 points, so height 395 gives a width of 395
    // × 768 / 576, about 526.67.
    QTest::newRow("at a bookmark, 3D picture") << "bmpExpand3D" << "model.png" << 739 << 395 << true
                                               << QSizeF(739.0 * 395 / (576.0 * 739 / 768), 395);
    // 200 by 600 pixels is 1:3, so the final height 150 gives width 50.
    QTest::newRow("at a bookmark, tall") << "bmpExpand2D" << "tall.png" << 300 << 150 << true << QSizeF(50, 150);
    QTest::newRow("in a table cell") << "cell" << "square.png" << 330 << 330 << true << QSizeF(330, 330);
    QTest::newRow("missing bookmark") << "bmpNowhere" << "wide.png" << 100 << 50 << false << QSizeF();
    // A text file is not a picture, so nothing is placed and the placeholder stays.
    QTest::newRow("not a picture") << "bmpExpand2D" << "notes.txt" << 100 << 50 << false << QSizeF();
}

void tst_WordEngine::inlinePicture()
{
    QFETCH(QString, where);
    QFETCH(QString, file);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, placed);
    QFETCH(QSizeF, shown);
    // Every input is written for every row, so each row has all the files whatever its own column
    // names.
    picture("wide.png", 400, 200, Qt::cyan);
    picture("tall.png", 200, 600, Qt::yellow);
    picture("square.png", 440, 440, Qt::green);
    picture("plan.png", 600, 1600, Qt::darkCyan);
    picture("model.png", 1024, 768, Qt::darkGreen);
    QFile notes(path("notes.txt"));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("not a picture");
    notes.close();
    // Two bookmarked placeholders with ids 1 and 2, then a 1-by-2 table for the cell rows.
    const QString dot = miniTemplate("picture.dot", MiniTemplate::bookmarked("Plan: ", "bmpExpand2D", "(placeholder)", "")
                                                        + MiniTemplate::bookmarked("Model: ", "bmpExpand3D", "(placeholder)", "", 2)
                                                        + MiniTemplate::table(1, 2, "P") + MiniTemplate::paragraph(""));
    QWordEngine engine;
    QVERIFY(engine.Open(dot, dot, false));
    const bool result = where == QLatin1String("cell")
        ? engine.SetTableCellPic(1, 1, 1, path(file), width, height)
        : engine.InsertPictureOnBookMark(where, path(file), width, height);
    QCOMPARE(result, placed);
    const QString saved = path(QStringLiteral("picture-%1.docx").arg(QTest::currentDataTag()).replace(' ', '-').remove(','));
    QVERIFY(engine.save(saved));
    engine.close(false);

    auto document = reopen(saved);
    QVERIFY(document);
    const QList<QDomElement> shapes = document->inlineShapes();
    QCOMPARE(shapes.size(), placed ? 1 : 0);
    if (!placed) {
        QVERIFY(WordXml::text(document->body()).contains("(placeholder)"));
        return;
    }
    // Written width, height, lock: a new picture's aspect is locked already,
    // so the width scales the height and the height then scales the width
    // (in points, 12,700 EMU each).
    const QDomElement extent = shapes.at(0).firstChildElement("wp:extent");
    // EMU values are divided by 12700 per point and compared within 0.01, since the sides are
    // fractional.
    QVERIFY2(qAbs(extent.attribute("cx").toLongLong() / 12700.0 - shown.width()) < 0.01, qPrintable(extent.attribute("cx")));
    QVERIFY2(qAbs(extent.attribute("cy").toLongLong() / 12700.0 - shown.height()) < 0.01, qPrintable(extent.attribute("cy")));
    QCOMPARE(DocxPictures::aspectLocked(shapes.at(0)), true);
    // Exactly these three InlineShape calls, in this order, with the width and height as passed.
    QCOMPARE(AutomationRegistry::instance().journal().filter("InlineShape."),
             QStringList({QStringLiteral("InlineShape.Width = %1").arg(width),
                          QStringLiteral("InlineShape.Height = %1").arg(height),
                          QStringLiteral("InlineShape.LockAspectRatio = true")}));
    // Embedded: the package holds the picture and nothing links outside.
    QVERIFY(document->package().hasPart("word/media/image1.png"));
    QVERIFY(!document->package().part("word/_rels/document.xml.rels").contains("External"));
    // The picture is stored as its file is, byte for byte (compressed
    // already, it is not deflated again); the text parts are deflated.
    QFile pictureFile(path(file));
    QVERIFY(pictureFile.open(QIODevice::ReadOnly));
    const QByteArray pictureBytes = pictureFile.readAll();
    QCOMPARE(document->package().part("word/media/image1.png"), pictureBytes);
    QFile packageFile(saved);
    QVERIFY(packageFile.open(QIODevice::ReadOnly));
    const QByteArray packageBytes = packageFile.readAll();
    // The PNG bytes appear as they are in the saved file, while "<w:document" does not, because
    // the main part is stored deflated.
    QVERIFY(packageBytes.contains(pictureBytes));
    QVERIFY(!packageBytes.contains("<w:document"));
    const QString text = WordXml::text(document->body());
    // Placing in the cell leaves both bookmark placeholders, and placing at one bookmark replaces
    // one of the two.
    QCOMPARE(text.count("(placeholder)"), where == QLatin1String("cell") ? 2 : 1);
    if (where == QLatin1String("cell"))
        QCOMPARE(WordXml::ancestor(shapes.at(0), "w:tc"), DocxTables::cell(document->tables().at(0), 1, 1));
    else
        QCOMPARE(document->text(DocxRange::ofBookmark(where)), QString()); // the picture, no text
    // One picture and one page; the text is one sure to be printed near the picture.
    expect({saved, {where == QLatin1String("cell") ? "P1.2" : "Plan:"}, 1, 1});
}

void tst_WordEngine::replacePicture()
{
    const QString wide = picture("replace.png", 400, 200, Qt::magenta);
    const QString dot = miniTemplate("replace.dot", MiniTemplate::bookmarked("Plan: ", "bmpExpand2D", "(placeholder)", ""));
    QWordEngine engine;
    QVERIFY(engine.Open(dot, dot, false));
    QVERIFY(engine.replacePic("bmpMissing", wide)); // nothing to do, and that is no failure
    QVERIFY(engine.replacePic("bmpExpand2D", wide));
    QVERIFY(engine.save(path("replace.docx")));
    engine.close(false);
    auto document = reopen(path("replace.docx"));
    const QList<QDomElement> shapes = document->inlineShapes();
    QCOMPARE(shapes.size(), 1);
    // At the selected bookmark, at the picture's own size: 96 pixels to the inch.
    QCOMPARE(shapes.at(0).firstChildElement("wp:extent").attribute("cx").toLongLong(), 300LL * 12700);
    QCOMPARE(shapes.at(0).firstChildElement("wp:extent").attribute("cy").toLongLong(), 150LL * 12700);
    // The placeholder is gone and the paragraph keeps only the text before the bookmark.
    QCOMPARE(WordXml::text(document->body()), QStringLiteral("Plan: "));
    expect({path("replace.docx"), {"Plan:"}, 1, 1});
}

void tst_WordEngine::floatingPictureInCell()
{
    const QString curve = picture("curve.png", 829, 200, Qt::lightGray);
    const QString dot = miniTemplate("float.dot", MiniTemplate::paragraph("Sediment") + MiniTemplate::table(3, 2, "F")
                                                      + MiniTemplate::paragraph("end"));
    QWordEngine engine;
    QVERIFY(engine.Open(dot, dot, false));
    // Both out-of-range calls must fail before anything is added, as the single anchor below
    // shows.
    QVERIFY(!engine.SetCellPictureWrapFront(2, 1, 1, curve, 100, 50)); // no table 2
    QVERIFY(!engine.SetCellPictureWrapFront(1, 9, 1, curve, 100, 50)); // no row 9
    QVERIFY(engine.SetCellPictureWrapFront(1, 2, 2, curve, 300, 72));
    QVERIFY(engine.save(path("float.docx")));
    engine.close(false);

    // The journal must hold exactly these calls, in this order, for the one successful placement.
    QCOMPARE(AutomationRegistry::instance().journal().filter(QRegularExpression("^(Shape|WrapFormat)\\.")),
             QStringList({"Shape.WrapFormat", "WrapFormat.Type = 3", "Shape.RelativeHorizontalPosition = 1",
                          "Shape.RelativeVerticalPosition = 1", "Shape.RelativeHorizontalSize = 1",
                          "Shape.RelativeVerticalSize = 1", "Shape.Left = 0", "Shape.LeftRelative = -999999",
                          "Shape.Top = 0", "Shape.TopRelative = -999999"}));
    auto document = reopen(path("float.docx"));
    const QList<QDomElement> anchors = WordXml::descendants(document->body(), "wp:anchor");
    QCOMPARE(anchors.size(), 1);
    const QDomElement anchor = anchors.at(0);
    // In front of the text, page-relative at 0, laid out in the cell it is anchored in.
    QCOMPARE(WordXml::ancestor(anchor, "w:tc"), DocxTables::cell(document->tables().at(0), 2, 2));
    QCOMPARE(anchor.attribute("layoutInCell"), QStringLiteral("1"));
    QCOMPARE(anchor.attribute("behindDoc"), QStringLiteral("0"));
    QVERIFY(!anchor.firstChildElement("wp:wrapNone").isNull());
    // Both axes are page-relative with a zero offset.
    for (const char *position : {"wp:positionH", "wp:positionV"}) {
        QCOMPARE(anchor.firstChildElement(position).attribute("relativeFrom"), QStringLiteral("page"));
        QCOMPARE(anchor.firstChildElement(position).firstChildElement("wp:posOffset").text(), QStringLiteral("0"));
    }
    // The anchor keeps the 300 by 72 points passed in, not the picture's own 829 by 200 pixels.
    QCOMPARE(anchor.firstChildElement("wp:extent").attribute("cx").toLongLong(), 300LL * 12700);
    QCOMPARE(anchor.firstChildElement("wp:extent").attribute("cy").toLongLong(), 72LL * 12700);
    expect({path("float.docx"), {"Sediment", "F2.2", "end"}, 1, 1});
}

// The server's own pictures, driven as a word processor's object model: a
// new picture's aspect ratio is locked, and the lock can be turned off.
void tst_WordEngine::pictureAspectLock()
{
    const QString plan = picture("lock-plan.png", 600, 1600, Qt::darkCyan);
    const QString curve = picture("lock-curve.png", 829, 200, Qt::lightGray);
    const QString dot = miniTemplate("lock.dot", MiniTemplate::bookmarked("Plan: ", "bmpExpand2D", "(placeholder)", "")
                                                     + MiniTemplate::table(1, 1, "C"));
    AutomationObject word;
    // Drives the server directly through the word.Application identifier, without QWordEngine in
    // between.
    QVERIFY(word.setControl(QLatin1String(kWord)));
    word.querySubObject("Documents")->dynamicCall("Add(QString)", dot);
    AutomationObject *document = word.querySubObject("ActiveDocument");
    QVERIFY(document);
    auto side = [](AutomationObject *shape, const char *name) { return shape->property(name).toDouble(); };

    // Inline, at its natural size (96 pixels to the inch) and locked.
    AutomationObject *range = document->querySubObject("Bookmarks(QString)", QStringLiteral("bmpExpand2D"))
                                  ->querySubObject("Range");
    // The file, not linked, saved with the document.
    QList<QVariant> inlineArguments = {plan, false, true};
    AutomationObject *inlined = range->querySubObject("InlineShapes")->querySubObject(
        "AddPicture(const QString&, const QVariant&, const QVariant&)", inlineArguments);
    QVERIFY(inlined);
    QCOMPARE(inlined->property("LockAspectRatio").toBool(), true);
    // 600 by 1600 pixels at 96 to the inch are 450 by 1200 points.
    QCOMPARE(side(inlined, "Width"), 450.0);
    QCOMPARE(side(inlined, "Height"), 1200.0);
    // Width 90 scales the height to 90 × 1200 / 450 = 240.
    inlined->setProperty("Width", 90);
    QVERIFY(qAbs(side(inlined, "Height") - 240.0) < 0.01);
    // Height 600 scales the width back to 600 × 450 / 1200 = 225.
    inlined->setProperty("Height", 600);
    QVERIFY(qAbs(side(inlined, "Width") - 225.0) < 0.01);
    // Unlocked, each side is taken as given.
    inlined->setProperty("LockAspectRatio", false);
    QCOMPARE(inlined->property("LockAspectRatio").toBool(), false);
    inlined->setProperty("Width", 100);
    inlined->setProperty("Height", 50);
    QVERIFY(qAbs(side(inlined, "Width") - 100.0) < 0.01);
    QVERIFY(qAbs(side(inlined, "Height") - 50.0) < 0.01);

    // Floating: AddPicture's own size stands, whatever the picture's shape,
    // and the lock then keeps that shape.
    AutomationObject *cell = document->querySubObject("Tables(int)", 1)->querySubObject("Cell(int, int)", 1, 1)
                                 ->querySubObject("Range");
    // Left 0 and top 0, width 300 and height 150, anchored at table 1's cell (1, 1).
    QList<QVariant> floatingArguments = {curve, false, true, 0, 0, 300, 150, cell->asVariant()};
    AutomationObject *floating = document->querySubObject("Shapes")->querySubObject(
        "AddPicture(const QString&, const QVariant&, const QVariant&,const QVariant&, const QVariant&,"
        "const QVariant&, const QVariant&,const QVariant&)",
        floatingArguments);
    QVERIFY(floating);
    QCOMPARE(side(floating, "Width"), 300.0);
    QCOMPARE(side(floating, "Height"), 150.0);
    QCOMPARE(floating->property("LockAspectRatio").toBool(), true);
    // The lock keeps AddPicture's own 2:1, not the picture's 829:200, so width 150 gives height
    // 75.
    floating->setProperty("Width", 150);
    QVERIFY(qAbs(side(floating, "Height") - 75.0) < 0.01);

    QVERIFY(document->dynamicCall("SaveAs (const QString&)", path("lock.docx")).toBool());
    document->dynamicCall("Close(bool)", false);
    word.dynamicCall("Quit()");
    // The saved file keeps both states: the inline picture unlocked at height 50, and the floating
    // one locked at width 150.
    auto saved = reopen(path("lock.docx"));
    QVERIFY(saved);
    const QList<QDomElement> shapes = saved->inlineShapes();
    QCOMPARE(shapes.size(), 1);
    QCOMPARE(DocxPictures::aspectLocked(shapes.at(0)), false);
    QCOMPARE(shapes.at(0).firstChildElement("wp:extent").attribute("cy").toLongLong(), 50LL * 12700);
    const QDomElement anchor = WordXml::descendants(saved->body(), "wp:anchor").value(0);
    QCOMPARE(DocxPictures::aspectLocked(anchor), true);
    QCOMPARE(anchor.firstChildElement("wp:extent").attribute("cx").toLongLong(), 150LL * 12700);
}

// --- chart ------------------------------------------------------------------------------

void tst_WordEngine::chartData_data()
{
    QTest::addColumn<bool>("word");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<bool>("filled");
    QTest::addColumn<int>("points");

    const QStringList three = {QStringLiteral("（CJ）沉积"), QStringLiteral("（FS）腐蚀"), QStringLiteral("（PL）破裂")};
    // Every case runs once through each registration.
    for (const bool word : {true, false}) {
        const char *branch = word ? "Word" : "WPS";
        QTest::newRow(qPrintable(QStringLiteral("%1: three categories").arg(branch)))
            << word << three << QStringList({"7", "2", "1"}) << true << 3;
        // Three names and two values give two points: the shorter list decides.
        QTest::newRow(qPrintable(QStringLiteral("%1: three names, two values").arg(branch)))
            << word << three << QStringList({"4", "5"}) << true << 2;
        // No labels: the chart is left as it is and SetChartData reports false.
        QTest::newRow(qPrintable(QStringLiteral("%1: no labels").arg(branch)))
            << word << QStringList() << QStringList() << false << 0;
    }
}

void tst_WordEngine::chartData()
{
    QFETCH(bool, word);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, values);
    QFETCH(bool, filled);
    QFETCH(int, points);
    // Only one of the two is registered, so Open's choice and IsWord follow the row.
    registerApplications(!word, word);
    QWordEngine engine;
    QVERIFY(engine.Open(reportTemplate(true), reportTemplate(false), false));
    QCOMPARE(engine.IsWord(), word);
    QCOMPARE(engine.SetChartData(1, labels, values), filled);
    // When labels are empty, "x" stands in for them, so the refusal can only come from there being
    // no shape 9.
    QVERIFY(!engine.SetChartData(9, labels.isEmpty() ? QStringList("x") : labels, values)); // no shape 9
    // Only letters are kept from the tag: "WPS: three categories" gives
    // "chart-WPSthreecategories.docx".
    const QString saved = path(QStringLiteral("chart-%1.docx").arg(QString(QTest::currentDataTag()).remove(QRegularExpression("[^A-Za-z]"))));
    QVERIFY(engine.save(saved));
    engine.close(false);

    DocxPackage package;
    QVERIFY(package.load(saved, nullptr));
    DocxChart chart;
    QVERIFY(chart.load(package, "word/charts/chart1.xml"));
    // mid(0, points) trims labels and values to the points written: for "three names, two values"
    // that is the first two of each.
    QCOMPARE(chart.categories(), labels.mid(0, points));
    QCOMPARE(chart.values(), values.mid(0, points));
    // The caches readers draw from, one coloured slice per point.
    const QDomDocument xml = package.dom("word/charts/chart1.xml");
    const QDomElement series = WordXml::descendants(xml.documentElement(), "c:ser").at(0);
    const QList<QDomElement> cached = WordXml::descendants(series.firstChildElement("c:cat"), "c:v");
    QCOMPARE(cached.size(), points);
    if (points > 0)
        QCOMPARE(cached.last().text(), labels.at(points - 1));
    QCOMPARE(WordXml::children(series, "c:dPt").size(), points);
    // Each branch writes where its template keeps the data: Word from row 2
    // in columns A and B, WPS from row 3 in columns B and C.
    const int firstRow = word ? 2 : 3;
    const int labelColumn = word ? 1 : 2;
    for (int i = 0; i < points; ++i) {
        QCOMPARE(chart.cell(firstRow + i, labelColumn), labels.at(i));
        QCOMPARE(chart.cell(firstRow + i, labelColumn + 1), values.at(i));
    }
    // The header cell just above the data: row 1, column B in the Word branch, and row 2, column C
    // in the WPS branch.
    QCOMPARE(chart.cell(firstRow - 1, labelColumn + 1), QStringLiteral("缺陷数量")); // the header stays
    const QStringList journal = AutomationRegistry::instance().journal();
    if (filled) {
        // The Word branch sets one SheetCell.Value per cell, two per point (label and value); the
        // WPS branch writes all of them in one SheetRange.SetValue.
        QCOMPARE(journal.filter(word ? "SheetCell.Value" : "SheetRange.SetValue").size(), word ? 2 * points : 1);
        QVERIFY(journal.contains("ChartApplication.Quit()"));
    }
    // An unfilled chart is checked by text the template already holds.
    expect({saved, filled ? labels.mid(0, points) : QStringList("缺陷类型分布"), 0, -1});
}

// --- page count and contents -----------------------------------------------------------

void tst_WordEngine::pageCount_data()
{
    QTest::addColumn<int>("breaks");
    QTest::newRow("one page") << 0;
    QTest::newRow("three pages") << 2;
}

void tst_WordEngine::pageCount()
{
    QFETCH(int, breaks);
    QString content = MiniTemplate::paragraph("Page one");
    // Each break starts a page with its own paragraph, "Page 2", "Page 3" and so on.
    for (int i = 0; i < breaks; ++i)
        content += MiniTemplate::pageBreak() + MiniTemplate::paragraph(QStringLiteral("Page %1").arg(i + 2));
    const QString dot = miniTemplate("pages.dot", content);
    QWordEngine engine;
    QVERIFY(engine.Open(dot, dot, false));
    QElapsedTimer timer;
    timer.start();
    // Timed and logged only: the duration is not asserted.
    const int pages = engine.GetTotalPages();
    qInfo().noquote() << "page count of" << QTest::currentDataTag() << "took" << timer.elapsed() << "ms";
    QCOMPARE(pages, breaks + 1);
    QCOMPARE(engine.GetTotalPages(), pages); // unchanged document: no second pass
    // Two counts on an unchanged document make a single layout pass.
    QCOMPARE(layoutPasses(), 1);
    // Counting pages makes the engine show the application.
    QVERIFY(AutomationRegistry::instance().journal().contains("Application.Visible = true"));
    const QString saved = path(QStringLiteral("pages-%1.docx").arg(breaks + 1));
    QVERIFY(engine.save(saved));
    engine.close(false);
    expect({saved, {"Page one"}, 0, pages});
}

void tst_WordEngine::contentsRefreshedWithPages()
{
    // A TOC field over headings of levels 1 to 3, inside the "contents" bookmark. Its begin and
    // separate are in the first paragraph, before the old result text, and its end is in the
    // second.
    const QString toc = QStringLiteral(
        "<w:p><w:pPr><w:pStyle w:val=\"TOC1\"/></w:pPr><w:bookmarkStart w:id=\"3\" w:name=\"contents\"/>"
        "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\"> TOC \\o \"1-3\" "
        "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>old entry</w:t></w:r></w:p>"
        "<w:p><w:r><w:fldChar w:fldCharType=\"end\"/></w:r><w:bookmarkEnd w:id=\"3\"/></w:p>");
    // Contents on page 1, the first chapter on page 2, and each further break adds a page, so the
    // chapters start on pages 2, 3 and 4. lbReportPageCount is empty, with id 4.
    const QString content = MiniTemplate::paragraph("Contents") + toc + MiniTemplate::pageBreak()
        + MiniTemplate::paragraph(QStringLiteral("第一章 概况"), "Heading1") + MiniTemplate::paragraph("text")
        + MiniTemplate::pageBreak() + MiniTemplate::paragraph("Second chapter", "Heading1") + MiniTemplate::pageBreak()
        + MiniTemplate::paragraph("Third chapter", "Heading1")
        + MiniTemplate::bookmarked("Pages: ", "lbReportPageCount", "", "", 4);
    const QString dot = miniTemplate("contents.dot", content);
    QWordEngine engine;
    QVERIFY(engine.Open(dot, dot, false));
    // A bookmark that does not exist is refused.
    QVERIFY(!engine.UpdateContent("noContents"));
    QElapsedTimer timer;
    timer.start();
    QVERIFY(engine.UpdateContent("contents"));
    const int pages = engine.GetTotalPages();
    qInfo().noquote() << "contents refresh and page count took" << timer.elapsed() << "ms";
    QCOMPARE(pages, 4);
    QCOMPARE(layoutPasses(), 1); // the count came from the refresh's pass
    engine.replaceText("lbReportPageCount", QString::number(pages));
    QVERIFY(engine.save(path("contents.docx")));
    engine.close(false);

    auto document = reopen(path("contents.docx"));
    QStringList entries;
    for (const QDomElement &p : WordXml::children(document->body(), "w:p")) {
        if (p.firstChildElement("w:pPr").firstChildElement("w:pStyle").attribute("w:val") == QLatin1String("TOC1"))
            entries << WordXml::text(p);
    }
    // Each entry is the heading, a tab and its page number, written by the refresh.
    QCOMPARE(entries, QStringList({QStringLiteral("第一章 概况\t2"), "Second chapter\t3", "Third chapter\t4"}));
    // The "contents" bookmark survives the refresh, so the contents can be refreshed again.
    QCOMPARE(document->bookmarkRange("contents").kind, DocxRange::Bookmark);
    expect({path("contents.docx"), {QStringLiteral("第一章 概况"), "Third chapter", "Pages: 4"}, 0, 4});
}

void tst_WordEngine::withoutLibreOffice()
{
    // Points the engine at a path with no office, so no layout pass can run; init unsets the
    // variable before the next test.
    qputenv("ARDVANE_SOFFICE", path("no-office-here").toUtf8());
    const QString toc = QStringLiteral(
        "<w:p><w:bookmarkStart w:id=\"3\" w:name=\"contents\"/><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>"
        "<w:r><w:instrText xml:space=\"preserve\"> TOC \\o \"1-3\" </w:instrText></w:r>"
        "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>entries</w:t></w:r>"
        "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r><w:bookmarkEnd w:id=\"3\"/></w:p>");
    const QString dot = miniTemplate("offline.dot", toc + MiniTemplate::pageBreak()
                                                        + MiniTemplate::paragraph("Chapter", "Heading1")
                                                        + MiniTemplate::pageBreak() + MiniTemplate::paragraph("end"));
    QWordEngine engine;
    QVERIFY(engine.Open(dot, dot, false));
    const char *noPass = "docx: no layout pass (LibreOffice is not installed): page numbers are estimated";
    // The warning is expected once for the refresh and once more for the count, which do not share
    // a pass here.
    QTest::ignoreMessage(QtWarningMsg, noPass);
    QVERIFY(engine.UpdateContent("contents"));
    QTest::ignoreMessage(QtWarningMsg, noPass);
    // The estimate is one page plus one per break: 1 + 2 = 3.
    QCOMPARE(engine.GetTotalPages(), 3); // one page and one per break
    QVERIFY(engine.save(path("offline.docx")));
    engine.close(false);
    // The reader is asked to refresh the contents when it opens the file.
    DocxPackage package;
    QVERIFY(package.load(path("offline.docx"), nullptr));
    // Both flags ask the reader to recompute the contents: updateFields in the settings and a
    // dirty field in the body.
    QVERIFY(package.part("word/settings.xml").contains("<w:updateFields w:val=\"true\"/>"));
    QVERIFY(package.part("word/document.xml").contains("w:dirty=\"true\""));
}

// --- a whole report ----------------------------------------------------------------------

void tst_WordEngine::wholeReportSendsNoUnknownMember_data()
{
    QTest::addColumn<bool>("word");
    QTest::newRow("Word") << true;
    QTest::newRow("WPS") << false;
}

// Every call the report builder makes, in its order, on the report's own templates.
void tst_WordEngine::wholeReportSendsNoUnknownMember()
{
    QFETCH(bool, word);
    // Only the row's registration is made, so the report goes through one branch.
    registerApplications(!word, word);
    const QString plan = picture("WallPlanGraph.png", 600, 1600, Qt::darkCyan);
    const QString model = picture("Pipe3DPic.png", 1024, 768, Qt::darkGreen);
    const QString curve = picture("MudCurve.png", 829, 200, Qt::lightGray);
    const QString sheet = picture("MudTable.png", 854, 244, Qt::white);
    const QString defect = picture("SonarDefectPic.png", 440, 440, Qt::black);
    QElapsedTimer timer;
    timer.start();

    QWordEngine engine;
    QVERIFY(engine.Open(reportTemplate(true), reportTemplate(false), false));
    const QStringList home = {"lbProjectName", "lbProjectSN", "lbProjectAddress", "lbEntrustUnit", "lbDetectUnit",
                              "lbProjectDate", "lbReportSN", "lbOperators", "lbReportWriter", "lbOrgAddress",
                              "lbOrgZipCode", "lbOrgTelephone", "lbOrgContacter"};
    // Only the project name gets text; every other cover bookmark is emptied.
    for (const QString &bookmark : home)
        engine.replaceText(bookmark, bookmark == "lbProjectName" ? QStringLiteral("城东排水管道检测") : QString());
    // Table 1: column 2 on every row but 8, and column 4 from row 9 on.
    for (int row = 1; row <= 15; ++row) {
        if (row != 8)
            engine.SetTableCellString(1, row, 2, row == 1 ? QStringLiteral("城东排水管道检测") : QStringLiteral("/"));
        if (row >= 9)
            engine.SetTableCellString(1, row, 4, "/");
    }
    // Table 2, rows 3 to 9 and columns 2 to 6: "3" only in row 3, columns 5 and 6, and "0"
    // elsewhere.
    for (int row = 3; row <= 9; ++row) {
        for (int column = 2; column <= 6; ++column)
            engine.SetTableCellString(2, row, column, row == 3 && column >= 5 ? "3" : "0");
    }
    engine.SetChartData(1, {QStringLiteral("（CJ）沉积")}, {"3"});
    for (int row = 1; row <= 3; ++row) {
        for (int column = 2; column <= 8; column += 2)
            engine.SetTableCellString(3, row, column, QStringLiteral("值%1.%2").arg(row).arg(column));
    }
    engine.SetTableCellString(3, 4, 3, QStringLiteral("淤积量：1.25"));
    engine.SetTableCellString(3, 6, 1, "Y01");
    engine.SetTableCellString(3, 6, 3, "Y02");
    // Two floating pictures in table 3, at the sizes the report builder passes.
    QVERIFY(engine.SetCellPictureWrapFront(3, 5, 2, curve, 621, 149));
    QVERIFY(engine.SetCellPictureWrapFront(3, 7, 2, sheet, 640, 183));
    engine.SetTableCellString(3, 9, 4, "2.50");
    engine.SetTableCellString(3, 10, 4, "45.00");
    engine.SetTableCellString(3, 7, 4, "120");
    engine.SetTableCellString(3, 8, 4, "20.00");
    QVERIFY(engine.InsertPictureOnBookMark("bmpExpand2D", plan, 739, 395));
    QVERIFY(engine.InsertPictureOnBookMark("bmpExpand3D", model, 739, 395));
    // Two copies of the defect table: with the original, tables 4, 5 and 6.
    QVERIFY(engine.CopyTableFromBookmark("tbDefectDetail", 2));
    for (int table = 4; table <= 6; ++table) {
        QVERIFY(engine.SetTableCellPic(table, 1, 1, defect, 330, 330));
        for (int row = 1; row <= 7; ++row)
            engine.SetTableCellString(table, row, 3, QStringLiteral("缺陷%1行%2").arg(table - 3).arg(row));
    }
    // The order matters: the refresh runs the layout pass, the count reuses it, and the count is
    // then written into the document.
    QVERIFY(engine.UpdateContent("contents"));
    const int pages = engine.GetTotalPages();
    engine.replaceText("lbReportPageCount", QString::number(pages));
    const QString saved = path(word ? "report-word.doc" : "report-wps.doc");
    QVERIFY(engine.save(saved));
    engine.close(false);
    qInfo().noquote() << "whole report (" << QTest::currentDataTag() << ") in" << timer.elapsed() << "ms," << pages
                      << "pages";

    QCOMPARE(AutomationRegistry::instance().unknownMemberCount(), 0);
    // The whole report needs only one layout pass.
    QCOMPARE(layoutPasses(), 1);
    QVERIFY(pages >= 9);
    auto document = reopen(saved);
    QVERIFY(document);
    QCOMPARE(document->tables().size(), 6);
    // The contents list every chapter with the page it starts on.
    const QString text = WordXml::text(document->body());
    // The first chapter must be listed with page 3.
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("1 工程概况\t3"))));
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("6 缺陷详情\t\\d+"))));
    // 2 floating, 2 at bookmarks, 3 defect pictures; the chart is drawn, not a picture.
    expect({saved,
            {QStringLiteral("城东排水管道检测"), QStringLiteral("本报告共 %1 页").arg(pages), QStringLiteral("缺陷3行7"),
             QStringLiteral("淤积量：1.25"), QStringLiteral("（CJ）沉积")},
            7, pages});
}

// --- what LibreOffice makes of it all ---------------------------------------------------

void tst_WordEngine::writtenDocumentsOpenInLibreOffice()
{
    // Runs alone, e.g. when only this function is selected, there is nothing to convert.
    if (m_expectations.isEmpty())
        QSKIP("no document was written by the functions run");
    QStringList documents;
    for (const Expectation &e : m_expectations)
        documents << e.path;
    QDir(m_folder.path()).mkpath("pdf");
    QElapsedTimer timer;
    timer.start();
    // Every document in one conversion, since starting the office is the slow part; results come
    // back in the same order as m_expectations.
    const QVector<RenderedDocument> rendered = OfficeCheck::render(documents, path("pdf"));
    qInfo().noquote() << "converted" << documents.size() << "documents to PDF in" << timer.elapsed() << "ms";
    // Unset or empty leaves page pictures off.
    const QString shots = qEnvironmentVariable("WORDENGINE_SHOTS");
    QStringList problems;
    // Removes all whitespace: "Pages: 4" and a PDF line "Pages:\n4" both become "Pages:4".
    auto flat = [](QString text) { return text.remove(QRegularExpression("\\s+")); };
    for (int i = 0; i < m_expectations.size(); ++i) {
        const Expectation &e = m_expectations.at(i);
        const RenderedDocument &r = rendered.at(i);
        const QString name = QFileInfo(e.path).fileName();
        if (!r.converted) {
            // A document that did not convert skips its other checks; only the one problem is
            // noted.
            problems << name + ": not converted";
            continue;
        }
        // Line breaks and blanks are the layout's: compare without them.
        for (const QString &text : e.texts) {
            if (!flat(r.text).contains(flat(text)))
                problems << QStringLiteral("%1: no \"%2\" in \"%3\"").arg(name, text, flat(r.text).left(300));
        }
        if (e.images >= 0 && r.images != e.images)
            problems << QStringLiteral("%1: %2 pictures, not %3").arg(name).arg(r.images).arg(e.images);
        if (e.pages >= 0 && r.pages != e.pages)
            problems << QStringLiteral("%1: %2 pages, not %3").arg(name).arg(r.pages).arg(e.pages);
        // WORDENGINE_SHOTS=<folder> keeps every page as a PNG to look at.
        for (int page = 1; !shots.isEmpty() && page <= r.pages; ++page)
            OfficeCheck::pagePicture(r.pdf, page,
                                     QStringLiteral("%1/%2-%3").arg(shots, QFileInfo(e.path).completeBaseName()).arg(page));
    }
    // Problems from every document are gathered first, so one failure reports all of them
    // together.
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
}

// QTEST_MAIN creates the application object; QApplication is needed for the modal dialogs
// openPicksApplication accepts.
QTEST_MAIN(tst_WordEngine)
#include "tst_wordengine.moc"
