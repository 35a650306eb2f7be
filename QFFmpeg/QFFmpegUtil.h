#ifndef QFFMPEGUTIL_H
#define QFFMPEGUTIL_H

#include <QImage>
#include <QObject>
#include <QString>

#include <cstdint>

struct AVCodec;
struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwsContext;

// Writes a sequence of 1024x768 pictures as one H.264 stream in an AVI
// container, two pictures per second, every picture a key frame. One object
// serves one file at a time: SaveVideoHeader, SaveVideoFrame per picture,
// SaveVideoTrail. Every call returns whether it really succeeded.
class QFFmpegUtil : public QObject
{
    Q_OBJECT
public:
    explicit QFFmpegUtil(QObject *parent = nullptr);
    ~QFFmpegUtil() override;

    bool SaveVideoHeader(QString path);
    bool SaveVideoFrame(QImage &image);
    bool SaveVideoTrail();

    // 1 when the encoder is open, -1 when there is no H.264 encoder,
    // otherwise FFmpeg's negative error code.
    int InitEncoderCodec(int width, int height);
    // Number of picture lines written into dst; 0 when the picture was refused.
    int ImageToAVFrame(QImage &image, AVFrame *dst);

    // Self-test: 32 numbered frames, the last picture kept as a PNG beside
    // the video.
    bool SaveVideo(QString path);
    void DrawInfoToImg(QImage &image);

    // Where SaveVideo keeps its picture: the video's path with its extension
    // replaced by ".png", never the video's own path.
    static QString InfoImagePath(const QString &videoPath);

private:
    bool EncodeAndWrite(AVFrame *frame);
    bool WritePacket(AVPacket *packet);
    const QImage *EncoderPicture(const QImage &image, SwsContext *&scaler);
    void CloseOutput();

    AVCodecContext *m_pEncodeCtx = nullptr;
    const AVCodec *m_pEncoder = nullptr;
    AVFormatContext *m_pOutputCtx = nullptr;
    AVStream *m_pVideoStream = nullptr;
    AVFrame *m_pFrameYUV = nullptr;
    uint8_t *m_pYUVBuffer = nullptr;
    AVFrame *m_pFrameRGB = nullptr;
    uint8_t *m_pRGBBuffer = nullptr; // holds pictures converted to 1024x768 RGB888
    QImage m_convertedPicture;       // view on m_pRGBBuffer
    SwsContext *m_pSwsCtx = nullptr;      // from RGB888 pictures
    SwsContext *m_pSwsCtx32 = nullptr;    // from 32-bit pictures, read as they are
    int m_nOutPixFmt = 0;
    AVPacket *m_pPacket = nullptr;
    int m_nFrameCounter = 0;
    int m_nWidth = 1024;
    int m_nHeight = 768;
};

#endif
