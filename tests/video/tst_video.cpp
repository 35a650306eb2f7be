/*
 * Drives the QFFmpegUtil encoder through its header, frame and trailer calls, then checks each
 * written file with the FfmpegTools helpers. Those helpers report the container and codec, the
 * packet and frame flags, and the decoded RGB pixels, which are compared within a tolerance. Every
 * test makes its own encoder, and all but the self-test write into the temporary folder held by
 * the test object. Data-driven cases cover picture formats and sizes, unwritable paths, and the
 * names the self-test gives its video and its picture. The helpers at the top read colours back
 * out of a packed RGB24 dump of the decoded pictures, and run a whole export that still calls
 * every step after one fails.
 */
#include "FfmpegTools.h"
#include "QFFmpegUtil.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>
#include <memory>

namespace {
// Every decoded picture is read at this size, so pictures of any other size are expected to come
// out scaled to 1024x768.
const int kWidth = 1024;
const int kHeight = 768;
// Largest difference allowed in each channel, because the video is stored as yuv420p and colours
// come back only close to what was drawn.
const int kColourTolerance = 8;

QImage solidPicture(QSize size, QImage::Format format, QColor colour)
{
    QImage image(size, format);
    image.fill(colour);
    return image;
}

// Reads one pixel from consecutive RGB24 pictures of kWidth x kHeight. For picture 1 at (2,0) the
// offset is (786432 + 2) * 3 = 2359302. Past the end of the buffer it returns an invalid QColor,
// so a short decode fails the check instead of reading out of range.
QColor decodedPixel(const QByteArray &pictures, int picture, QPoint at)
{
    // The index is widened to qsizetype before multiplying, so large picture numbers cannot
    // overflow int.
    const qsizetype offset = (qsizetype(picture) * kWidth * kHeight + at.y() * kWidth + at.x()) * 3;
    if (offset + 3 > pictures.size())
        return QColor();
    const auto *p = reinterpret_cast<const uchar *>(pictures.constData() + offset);
    return QColor(p[0], p[1], p[2]);
}

// Accepts a colour when red, green and blue each lie within the tolerance: (205,35,90) passes for
// (200,40,90). An invalid colour never passes.
bool closeTo(QColor actual, QColor expected)
{
    return actual.isValid() && std::abs(actual.red() - expected.red()) <= kColourTolerance
        && std::abs(actual.green() - expected.green()) <= kColourTolerance
        && std::abs(actual.blue() - expected.blue()) <= kColourTolerance;
}

QString colourText(QColor colour)
{
    return QStringLiteral("(%1,%2,%3)").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

// Calls the header, every frame and the trailer even after a failure, and returns true only if all
// of them succeeded.
bool exportPictures(QFFmpegUtil &encoder, const QString &path, const QList<QImage> &pictures)
{
    bool ok = encoder.SaveVideoHeader(path);
    for (QImage picture : pictures)
        ok = encoder.SaveVideoFrame(picture) && ok;
    return encoder.SaveVideoTrail() && ok;
}
} // namespace

class TestVideo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void solidFramesMakeAviOfH264();
    void frameLogFollowsTheCounter();
    void anyPictureIsConvertedOrRefused_data();
    void anyPictureIsConvertedOrRefused();
    void widePictureEncodesAsItsRgb888Copy_data();
    void widePictureEncodesAsItsRgb888Copy();
    void unwritablePathFailsAtHeader_data();
    void unwritablePathFailsAtHeader();
    void fullDiskFailsTheExport();
    void selfTestWritesNumberedFramesAndPicture_data();
    void selfTestWritesNumberedFramesAndPicture();
    void exportsInARowAndAbandonedExports();

private:
    // Output folder shared by the test functions; QTemporaryDir removes it when the test object is
    // destroyed.
    QTemporaryDir m_dir;
};

void TestVideo::initTestCase()
{
    // Ends the run early if the folder could not be made or ffprobe prints nothing, since every
    // check below reads files through ffprobe.
    QVERIFY(m_dir.isValid());
    QVERIFY2(!FfmpegTools::Run("ffprobe", {"-version"}).isEmpty(),
             "ffprobe from Debian's ffmpeg is needed");
}

void TestVideo::solidFramesMakeAviOfH264()
{
    const QList<QColor> colours = {QColor(200, 40, 90), QColor(30, 160, 220), QColor(240, 220, 20)};
    QList<QImage> pictures;
    for (const QColor &colour : colours)
        pictures << solidPicture(QSize(kWidth, kHeight), QImage::Format_RGB888, colour);
    const QString path = m_dir.filePath("x.mp4");

    QFFmpegUtil encoder;
    QVERIFY(encoder.SaveVideoHeader(path));
    for (QImage &picture : pictures)
        QVERIFY(encoder.SaveVideoFrame(picture));
    QVERIFY(encoder.SaveVideoTrail());

    // The name ends in .mp4, yet the container expected is avi: one packet per picture, played at
    // 2 fps with a time base of 1/2.
    QCOMPARE(FfmpegTools::Describe(path),
             QString("avi: h264 1024x768 yuv420p, time base 1/2, 2/1 fps, 3 packets"));

    const QJsonArray packets =
        FfmpegTools::Probe(path, {"-show_entries", "packet=dts,flags"})["packets"].toArray();
    QCOMPARE(packets.size(), 3);
    // The dts values count 0, 1, 2 and each packet carries the key flag K, so every picture is its
    // own keyframe.
    for (int i = 0; i < packets.size(); ++i) {
        QCOMPARE(packets[i].toObject()["dts"].toInt(-1), i);
        QVERIFY(packets[i].toObject()["flags"].toString().startsWith('K'));
    }
    const QJsonArray frames =
        FfmpegTools::Probe(path, {"-show_entries", "frame=pict_type"})["frames"].toArray();
    QCOMPARE(frames.size(), 3);
    for (const QJsonValue &frame : frames)
        QCOMPARE(frame.toObject()["pict_type"].toString(), QString("I"));

    // A swap of red and blue, or frames out of order, shows in the pixels.
    const QByteArray decoded = FfmpegTools::DecodedPictures(path);
    for (int i = 0; i < colours.size(); ++i) {
        // Opposite corners of each picture must both show that picture's own colour.
        for (QPoint at : {QPoint(0, 0), QPoint(kWidth - 1, kHeight - 1)}) {
            const QColor actual = decodedPixel(decoded, i, at);
            QVERIFY2(closeTo(actual, colours[i]),
                     qPrintable(QString("frame %1: %2, drawn %3")
                                    .arg(i)
                                    .arg(colourText(actual), colourText(colours[i]))));
        }
    }
}

// The counter is advanced before a frame is logged: the header leaves it at
// 1, so the first frame logs 2.
void TestVideo::frameLogFollowsTheCounter()
{
    QFFmpegUtil encoder;
    QVERIFY(encoder.SaveVideoHeader(m_dir.filePath("log.mp4")));
    QImage picture = solidPicture({kWidth, kHeight}, QImage::Format_RGB888, Qt::gray);
    // ignoreMessage also requires the message to arrive, so a missing or differently numbered
    // frame log fails the test.
    QTest::ignoreMessage(QtDebugMsg, "frame: 2");
    QVERIFY(encoder.SaveVideoFrame(picture));
    QTest::ignoreMessage(QtDebugMsg, "frame: 3");
    QVERIFY(encoder.SaveVideoFrame(picture));
    QVERIFY(encoder.SaveVideoTrail());
}

void TestVideo::anyPictureIsConvertedOrRefused_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<bool>("accepted");
    const QColor colour(200, 40, 90);
    const QSize full(kWidth, kHeight);

    // Every accepted row is checked at the centre pixel (512,384) of a 1024x768 picture, so even
    // 1x1 and 2048x1536 pictures must be scaled to fill the frame.
    QTest::newRow("smaller RGB888") << solidPicture({640, 480}, QImage::Format_RGB888, colour) << true;
    QTest::newRow("one pixel") << solidPicture({1, 1}, QImage::Format_RGB888, colour) << true;
    QTest::newRow("larger ARGB32")
        << solidPicture({2048, 1536}, QImage::Format_ARGB32, colour) << true;
    QTest::newRow("RGB32") << solidPicture(full, QImage::Format_RGB32, colour) << true;
    QTest::newRow("BGR888") << solidPicture(full, QImage::Format_BGR888, colour) << true;
    QTest::newRow("indexed") << solidPicture(full, QImage::Format_RGB888, colour)
                                    .convertToFormat(QImage::Format_Indexed8)
                             << true;

    // Lines longer than the pixels they hold: rows must follow the picture's
    // own line length.
    static QByteArray padded(3200 * kHeight, '\0');
    // Each row takes 3200 bytes while 1024 pixels need only 3072, leaving 128 zero bytes at the
    // end of every row. Reading rows as 3072 bytes would shear the picture and pull those black
    // bytes into it.
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            padded[y * 3200 + x * 3] = char(colour.red());
            padded[y * 3200 + x * 3 + 1] = char(colour.green());
            padded[y * 3200 + x * 3 + 2] = char(colour.blue());
        }
    }
    // This QImage constructor wraps the buffer without copying it, so the buffer is static and
    // outlives the data row.
    QTest::newRow("RGB888 with padded lines")
        << QImage(reinterpret_cast<const uchar *>(padded.constData()), kWidth, kHeight, 3200,
                  QImage::Format_RGB888)
        << true;
    // A null picture is refused.
    QTest::newRow("null picture") << QImage() << false;
}

void TestVideo::anyPictureIsConvertedOrRefused()
{
    QFETCH(QImage, picture);
    QFETCH(bool, accepted);
    const QColor colour(200, 40, 90);
    // The data tag names the file, so each row writes its own video.
    const QString path = m_dir.filePath(QString("shape-%1.mp4").arg(QTest::currentDataTag()));

    QFFmpegUtil encoder;
    QVERIFY(encoder.SaveVideoHeader(path));
    QCOMPARE(encoder.SaveVideoFrame(picture), accepted);
    QVERIFY(encoder.SaveVideoTrail());

    // A refused picture leaves no packet in the file, and the trailer still succeeds.
    QCOMPARE(FfmpegTools::PacketCount(path), accepted ? 1 : 0);
    if (accepted) {
        const QColor actual =
            decodedPixel(FfmpegTools::DecodedPictures(path), 0, QPoint(kWidth / 2, kHeight / 2));
        QVERIFY2(closeTo(actual, colour), qPrintable(colourText(actual)));
    }
}

// The export hands over the 32-bit picture it drew, read as it is: the
// video must be the very one its RGB888 copy gives.
void TestVideo::widePictureEncodesAsItsRgb888Copy_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("RGB32") << int(QImage::Format_RGB32);
    QTest::newRow("ARGB32, opaque") << int(QImage::Format_ARGB32);
}

void TestVideo::widePictureEncodesAsItsRgb888Copy()
{
    QFETCH(int, format);
    // qRgb sets alpha to 255, so the ARGB32 row is fully opaque.
    QImage wide(kWidth, kHeight, QImage::Format(format));
    // A fixed seed makes the picture the same on every run. Red and blue take different bits of
    // the seed, while green follows a gradient.
    quint32 seed = 17;
    for (int y = 0; y < kHeight; ++y) {
        auto *row = reinterpret_cast<QRgb *>(wide.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            seed = seed * 1103515245u + 12345u;
            // noise over a gradient: every sample of the scaler's work counts
            row[x] = qRgb(int(seed >> 24), (x + y) & 255, int((seed >> 8) & 255));
        }
    }
    const QString widePath = m_dir.filePath(QString("wide-%1.mp4").arg(QTest::currentDataTag()));
    const QString copyPath = m_dir.filePath(QString("copy-%1.mp4").arg(QTest::currentDataTag()));
    QFFmpegUtil encoder;
    QVERIFY(exportPictures(encoder, widePath, {wide}));
    // The same encoder object writes both files, one after the other.
    QVERIFY(exportPictures(encoder, copyPath, {wide.convertToFormat(QImage::Format_RGB888)}));
    const QByteArray fromWide = FfmpegTools::DecodedPictures(widePath);
    QVERIFY(!fromWide.isEmpty());
    // The two decoded videos must match byte for byte, with no tolerance.
    QVERIFY(fromWide == FfmpegTools::DecodedPictures(copyPath));
}

void TestVideo::unwritablePathFailsAtHeader_data()
{
    QTest::addColumn<QString>("path");
    // Three rows: a folder that does not exist, the folder itself, and an empty path.
    QTest::newRow("missing folder") << m_dir.filePath("missing/x.mp4");
    QTest::newRow("folder") << m_dir.path();
    QTest::newRow("empty") << QString();
}

void TestVideo::unwritablePathFailsAtHeader()
{
    QFETCH(QString, path);
    QFFmpegUtil encoder;
    QVERIFY(!encoder.SaveVideoHeader(path));
    QImage picture = solidPicture({kWidth, kHeight}, QImage::Format_RGB888, Qt::red);
    // Once the header has failed, the frame and the trailer must fail as well.
    QVERIFY(!encoder.SaveVideoFrame(picture));
    QVERIFY(!encoder.SaveVideoTrail());
    // The failed header must not create the missing folder.
    QVERIFY(!QFileInfo(m_dir.filePath("missing")).exists());
}

// The file opens, but nothing can be written into it: the caller must be able
// to tell this export from a good one.
void TestVideo::fullDiskFailsTheExport()
{
    // On Linux, /dev/full opens normally, but every write to it fails with no space left.
    if (!QFileInfo::exists("/dev/full"))
        QSKIP("no /dev/full here");
    QFFmpegUtil encoder;
    const QImage picture = solidPicture({kWidth, kHeight}, QImage::Format_RGB888, Qt::blue);
    const QList<QImage> pictures = {picture, picture, picture};
    QVERIFY(!exportPictures(encoder, "/dev/full", pictures));
}

void TestVideo::selfTestWritesNumberedFramesAndPicture_data()
{
    QTest::addColumn<QString>("videoName");
    QTest::addColumn<QString>("pictureName");
    // Rows give the expected picture names. The file's own suffix is replaced by .png, but an
    // existing .png gets another .png appended. A dot in a folder name is not taken as a suffix.
    QTest::newRow("mp4") << "x.mp4"
                         << "x.png";
    QTest::newRow("no mp4 in the name") << "survey.avi"
                                        << "survey.png";
    QTest::newRow("no extension") << "survey"
                                  << "survey.png";
    QTest::newRow("video named png") << "frames.png"
                                     << "frames.png.png";
    QTest::newRow("dotted folder") << "run.mp4.d/clip"
                                   << "run.mp4.d/clip.png";
}

void TestVideo::selfTestWritesNumberedFramesAndPicture()
{
    QFETCH(QString, videoName);
    QFETCH(QString, pictureName);
    QTemporaryDir dir;
    // Creates the dotted folder that the last row writes into.
    QVERIFY(QDir(dir.path()).mkpath("run.mp4.d"));
    const QString video = dir.filePath(videoName);

    QFFmpegUtil encoder;
    QVERIFY(encoder.SaveVideo(video));

    QCOMPARE(QFFmpegUtil::InfoImagePath(video), dir.filePath(pictureName));
    QCOMPARE(FfmpegTools::Probe(video, {"-show_entries", "format=format_name"})["format"]
                 .toObject()["format_name"]
                 .toString(),
             QString("avi"));
    QCOMPARE(FfmpegTools::PacketCount(video), 32);
    QDir folder = QFileInfo(video).dir();
    // QDir::Files leaves out the run.mp4.d folder, so only the video and its picture are counted.
    QCOMPARE(folder.entryList(QDir::Files).size(), 2);

    QImage picture(dir.filePath(pictureName));
    QCOMPARE(picture.size(), QSize(kWidth, kHeight));
    QCOMPARE(picture.pixelColor(0, 0), QColor(Qt::white));
    // The frame number is drawn in black from the centre.
    bool dark = false;
    // Searches 40 px to the right of the centre and up to 25 px above it for a pixel whose gray
    // level is under 64.
    for (int x = kWidth / 2; x < kWidth / 2 + 40 && !dark; ++x)
        for (int y = kHeight / 2 - 25; y <= kHeight / 2 && !dark; ++y)
            dark = qGray(picture.pixel(x, y)) < 64;
    QVERIFY(dark);
}

// Under LeakSanitizer the end of the run reports anything these left behind.
void TestVideo::exportsInARowAndAbandonedExports()
{
    const QList<QImage> pictures = {
        solidPicture({kWidth, kHeight}, QImage::Format_RGB888, Qt::red),
        solidPicture({kWidth, kHeight}, QImage::Format_RGB888, Qt::green)};

    // One encoder is reused for three complete exports in a row.
    QFFmpegUtil reused;
    for (int i = 0; i < 3; ++i) {
        const QString path = m_dir.filePath(QString("row-%1.mp4").arg(i));
        QVERIFY(exportPictures(reused, path, pictures));
        QCOMPARE(FfmpegTools::PacketCount(path), 2);
    }
    for (int i = 0; i < 3; ++i) {
        const QString path = m_dir.filePath(QString("fresh-%1.mp4").arg(i));
        // Each of these exports gets a new encoder, destroyed at the end of its loop pass.
        QFFmpegUtil fresh;
        QVERIFY(exportPictures(fresh, path, pictures));
        QCOMPARE(FfmpegTools::PacketCount(path), 2);
    }

    // Destroyed before its trailer, and a header over an unfinished export.
    {
        // A second header is started over an export that never got its trailer, and the encoder is
        // then destroyed with that second export unfinished as well.
        QFFmpegUtil abandoned;
        QVERIFY(abandoned.SaveVideoHeader(m_dir.filePath("abandoned.mp4")));
        QImage picture = pictures[0];
        QVERIFY(abandoned.SaveVideoFrame(picture));
        QVERIFY(abandoned.SaveVideoHeader(m_dir.filePath("restarted.mp4")));
        QVERIFY(abandoned.SaveVideoFrame(picture));
    }
    // An encoder that is made and destroyed without ever being used.
    QFFmpegUtil unused;
    Q_UNUSED(unused);
}

QTEST_MAIN(TestVideo)
#include "tst_video.moc"
