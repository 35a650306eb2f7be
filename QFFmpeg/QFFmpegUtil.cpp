#include "QFFmpegUtil.h"

#include <QDebug>
#include <QFileInfo>
#include <QFont>
#include <QPainter>

#include <cstdio>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace {
// Two pictures per second: frame n is presented at n half-seconds.
const AVRational kTimeBase = {1, 2};
const AVRational kFrameRate = {2, 1};
// Nominal rate written into the container's stream description.
const int64_t kNominalBitRate = 400000;
const int kSelfTestFrames = 32;

QString ErrorText(int err)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {0};
    av_strerror(err, text, sizeof(text));
    return QString::fromLocal8Bit(text);
}
} // namespace

QFFmpegUtil::QFFmpegUtil(QObject *parent) : QObject(parent)
{
    m_nWidth = 1024;
    m_nHeight = 768;
    m_nOutPixFmt = AV_PIX_FMT_YUV420P;
    m_pSwsCtx = sws_getContext(m_nWidth, m_nHeight, AV_PIX_FMT_RGB24, m_nWidth, m_nHeight,
                               AVPixelFormat(m_nOutPixFmt), SWS_FAST_BILINEAR, nullptr, nullptr,
                               nullptr);
    // The export draws 32-bit pictures: read as they are, they give the very
    // same YUV as their RGB888 copy would, without making the copy.
    m_pSwsCtx32 = sws_getContext(m_nWidth, m_nHeight, AV_PIX_FMT_RGB32, m_nWidth, m_nHeight,
                                 AVPixelFormat(m_nOutPixFmt), SWS_FAST_BILINEAR, nullptr, nullptr,
                                 nullptr);

    m_pFrameYUV = av_frame_alloc();
    m_pFrameYUV->width = m_nWidth;
    m_pFrameYUV->height = m_nHeight;
    m_pFrameYUV->format = m_nOutPixFmt;

    m_pFrameRGB = av_frame_alloc();
    m_pFrameRGB->width = m_nWidth;
    m_pFrameRGB->height = m_nHeight;
    m_pFrameRGB->format = AV_PIX_FMT_RGB24;
    // RGB888 lines of 1024 pixels are 3072 bytes, already 4-byte aligned as
    // QImage wants them, so the buffer can be shared with a QImage view.
    const int rgbBytes = av_image_get_buffer_size(AV_PIX_FMT_RGB24, m_nWidth, m_nHeight, 1);
    m_pRGBBuffer = static_cast<uint8_t *>(av_malloc(rgbBytes));
    if (m_pRGBBuffer) {
        av_image_fill_arrays(m_pFrameRGB->data, m_pFrameRGB->linesize, m_pRGBBuffer,
                             AV_PIX_FMT_RGB24, m_nWidth, m_nHeight, 1);
        m_convertedPicture = QImage(m_pRGBBuffer, m_nWidth, m_nHeight, m_pFrameRGB->linesize[0],
                                    QImage::Format_RGB888);
    }

    m_pPacket = av_packet_alloc();
    m_pYUVBuffer = nullptr;
}

QFFmpegUtil::~QFFmpegUtil()
{
    CloseOutput();
    sws_freeContext(m_pSwsCtx);
    sws_freeContext(m_pSwsCtx32);
    av_frame_free(&m_pFrameYUV);
    av_frame_free(&m_pFrameRGB);
    m_convertedPicture = QImage();
    av_freep(&m_pRGBBuffer);
    av_freep(&m_pYUVBuffer);
    av_packet_free(&m_pPacket);
}

bool QFFmpegUtil::SaveVideoHeader(QString path)
{
    // An object left open by an export without trailer starts afresh.
    CloseOutput();
    m_nFrameCounter = 1;
    const QByteArray name = path.toUtf8();

    // AVI whatever the extension: the export names its files ".mp4".
    int ret = avformat_alloc_output_context2(&m_pOutputCtx, nullptr, "avi", name.constData());
    if (ret < 0 || !m_pOutputCtx) {
        qDebug() << "avformat_alloc_output_context2 failed:" << ErrorText(ret);
        CloseOutput();
        return false;
    }
    m_pVideoStream = avformat_new_stream(m_pOutputCtx, nullptr);
    if (!m_pVideoStream) {
        qDebug() << "avformat_new_stream failed";
        CloseOutput();
        return false;
    }

    // The encoder opens before the file does, so that a missing or broken
    // encoder never leaves an empty video behind and the stream is described
    // by the very context that encodes it.
    ret = InitEncoderCodec(m_nWidth, m_nHeight);
    if (ret != 1) {
        CloseOutput();
        return false;
    }
    ret = avcodec_parameters_from_context(m_pVideoStream->codecpar, m_pEncodeCtx);
    if (ret < 0) {
        qDebug() << "avcodec_parameters_from_context failed:" << ErrorText(ret);
        CloseOutput();
        return false;
    }
    m_pVideoStream->codecpar->bit_rate = kNominalBitRate;
    m_pVideoStream->r_frame_rate = kFrameRate;
    m_pVideoStream->avg_frame_rate = kFrameRate;
    m_pVideoStream->time_base = kTimeBase;
    qDebug() << "o_video_stream->time_base:" << av_q2d(m_pVideoStream->time_base);

    ret = avio_open(&m_pOutputCtx->pb, name.constData(), AVIO_FLAG_WRITE);
    if (ret < 0) {
        qDebug() << "avio_open failed:" << path << ErrorText(ret);
        CloseOutput();
        return false;
    }
    ret = avformat_write_header(m_pOutputCtx, nullptr);
    if (ret < 0) {
        qDebug() << "avformat_write_header failed:" << ErrorText(ret);
        CloseOutput();
        return false;
    }
    qDebug() << "o_fmt_ctx duration:" << m_pOutputCtx->duration;
    return true;
}

int QFFmpegUtil::InitEncoderCodec(int width, int height)
{
    avcodec_free_context(&m_pEncodeCtx);
    m_pEncoder = avcodec_find_encoder(AV_CODEC_ID_H264);
    if (!m_pEncoder) {
        printf("%s", "avcodec_find_encoder failed");
        fflush(stdout);
        return -1;
    }
    m_pEncodeCtx = avcodec_alloc_context3(m_pEncoder);
    if (!m_pEncodeCtx)
        return AVERROR(ENOMEM);
    m_pEncodeCtx->codec_type = AVMEDIA_TYPE_VIDEO;
    m_pEncodeCtx->flags = 0;
    m_pEncodeCtx->codec_id = m_pEncoder->id;
    m_pEncodeCtx->time_base = kTimeBase;
    m_pEncodeCtx->framerate = kFrameRate;
    m_pEncodeCtx->pix_fmt = AVPixelFormat(m_nOutPixFmt);
    m_pEncodeCtx->width = width;
    m_pEncodeCtx->height = height;
    // No look-ahead and no B-frames: each picture comes back as its packet
    // at once.
    av_opt_set(m_pEncodeCtx->priv_data, "preset", "superfast", 0);
    av_opt_set(m_pEncodeCtx->priv_data, "tune", "zerolatency", 0);

    AVDictionary *options = nullptr;
    const int ret = avcodec_open2(m_pEncodeCtx, m_pEncoder, &options);
    av_dict_free(&options);
    if (ret < 0) {
        printf("%s", "open codec failed");
        fflush(stdout);
        qDebug() << "avcodec_open2:" << ErrorText(ret);
        avcodec_free_context(&m_pEncodeCtx);
        return ret;
    }
    return 1;
}

// The picture the scaler reads, and the scaler to read it with: the
// caller's own memory when it already is a 1024x768 RGB888 picture, or a
// 32-bit one with plain colours, otherwise a copy converted and scaled into
// the RGB picture's buffer, so that the scaler never reads outside a
// picture.
const QImage *QFFmpegUtil::EncoderPicture(const QImage &image, SwsContext *&scaler)
{
    if (image.isNull())
        return nullptr;
    scaler = m_pSwsCtx;
    const bool fullSize = image.width() == m_nWidth && image.height() == m_nHeight;
    if (image.format() == QImage::Format_RGB888 && fullSize)
        return &image;
    const bool plain32 = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32;
    if (plain32 && fullSize && m_pSwsCtx32) {
        scaler = m_pSwsCtx32;
        return &image;
    }
    if (m_convertedPicture.isNull())
        return nullptr;
    QPainter painter(&m_convertedPicture);
    // Source: alpha is dropped instead of blending with the previous picture.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(m_convertedPicture.rect(), image);
    return &m_convertedPicture;
}

int QFFmpegUtil::ImageToAVFrame(QImage &image, AVFrame *dst)
{
    if (!dst || !m_pSwsCtx)
        return 0;
    SwsContext *scaler = nullptr;
    const QImage *picture = EncoderPicture(image, scaler);
    if (!picture)
        return 0;

    const int w = m_nWidth;
    const int h = m_nHeight;
    if (!m_pYUVBuffer) {
        const int numBytes2 = av_image_get_buffer_size(AVPixelFormat(m_nOutPixFmt), w, h, 1);
        qDebug() << "numBytes2 " << numBytes2;
        m_pYUVBuffer = static_cast<uint8_t *>(av_malloc(numBytes2));
        if (!m_pYUVBuffer)
            return 0;
    }
    if (!dst->data[0]) {
        dst->width = w;
        dst->height = h;
        dst->format = m_nOutPixFmt;
        av_image_fill_arrays(dst->data, dst->linesize, m_pYUVBuffer, AVPixelFormat(m_nOutPixFmt), w,
                             h, 1);
    }
    // Any other frame must have the planes this scaler writes.
    if (dst->width != w || dst->height != h || dst->format != m_nOutPixFmt)
        return 0;

    const uint8_t *const srcSlice[] = {picture->constBits()};
    const int srcStride[] = {int(picture->bytesPerLine())};
    const int lines = sws_scale(scaler, srcSlice, srcStride, 0, h, dst->data, dst->linesize);
    qDebug() << "sws_scale:" << lines;
    return lines;
}

bool QFFmpegUtil::SaveVideoFrame(QImage &image)
{
    // Without an open encoder and output, frames are not handed on.
    if (!m_pEncodeCtx || !m_pOutputCtx)
        return false;
    if (ImageToAVFrame(image, m_pFrameYUV) < 1)
        return false;

    m_pFrameYUV->pts = m_nFrameCounter - 1;
    m_nFrameCounter++;
    // Logged after the advance: the counter already names the next frame.
    qDebug() << "frame:" << m_nFrameCounter;
    qDebug() << "pFrameYUV->pict_type:" << m_pFrameYUV->pict_type;
    // Every picture is forced to be a key frame, so any frame can be the
    // start of playback.
    m_pFrameYUV->key_frame = 1;
    m_pFrameYUV->pict_type = AV_PICTURE_TYPE_I;

    const bool ok = EncodeAndWrite(m_pFrameYUV);
    qDebug() << "SaveFrameEnd";
    return ok;
}

// Hands one frame (null: the end of the stream) to the encoder and writes
// every packet it gives back.
bool QFFmpegUtil::EncodeAndWrite(AVFrame *frame)
{
    int ret = avcodec_send_frame(m_pEncodeCtx, frame);
    if (ret < 0) {
        qDebug() << "avcodec_send_frame failed:" << ErrorText(ret);
        return false;
    }
    bool ok = true;
    for (;;) {
        ret = avcodec_receive_packet(m_pEncodeCtx, m_pPacket);
        qDebug() << "avcodec_encode_video2 ret:" << (ret == 0 ? 1 : 0);
        if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF)
            break;
        if (ret < 0) {
            qDebug() << "avcodec_receive_packet failed:" << ErrorText(ret);
            return false;
        }
        qDebug() << "PktToSave size:" << m_pPacket->size;
        ok = WritePacket(m_pPacket) && ok;
    }
    return ok;
}

bool QFFmpegUtil::WritePacket(AVPacket *packet)
{
    packet->duration = 1;
    packet->stream_index = m_pVideoStream->index;
    packet->flags |= AV_PKT_FLAG_KEY;
    // The muxer may have chosen another time base for the stream.
    av_packet_rescale_ts(packet, m_pEncodeCtx->time_base, m_pVideoStream->time_base);
    qDebug() << "avpkt  dts:" << packet->dts << "  pts:" << packet->pts << " size:" << packet->size;
    const int ret = av_write_frame(m_pOutputCtx, packet);
    av_packet_unref(packet);
    if (ret < 0) {
        qDebug() << "av_write_frame failed:" << ErrorText(ret);
        return false;
    }
    // The output is buffered: a write to the file that failed while the
    // buffer was emptied shows only in the I/O context, not in the result.
    if (m_pOutputCtx->pb && m_pOutputCtx->pb->error < 0) {
        qDebug() << "writing the video failed:" << ErrorText(m_pOutputCtx->pb->error);
        return false;
    }
    return true;
}

bool QFFmpegUtil::SaveVideoTrail()
{
    if (!m_pEncodeCtx || !m_pOutputCtx) {
        CloseOutput();
        return false;
    }
    // Packets the encoder still holds belong before the index.
    bool ok = EncodeAndWrite(nullptr);
    const int ret = av_write_trailer(m_pOutputCtx);
    if (ret < 0) {
        qDebug() << "av_write_trailer failed:" << ErrorText(ret);
        ok = false;
    }
    if (avio_closep(&m_pOutputCtx->pb) < 0)
        ok = false;
    CloseOutput();
    return ok;
}

void QFFmpegUtil::CloseOutput()
{
    if (m_pOutputCtx) {
        avio_closep(&m_pOutputCtx->pb);
        avformat_free_context(m_pOutputCtx);
        m_pOutputCtx = nullptr;
    }
    m_pVideoStream = nullptr;
    avcodec_free_context(&m_pEncodeCtx);
}

QString QFFmpegUtil::InfoImagePath(const QString &videoPath)
{
    const QString suffix = QFileInfo(videoPath).suffix();
    const QString stem = suffix.isEmpty() ? videoPath : videoPath.left(videoPath.size() - suffix.size() - 1);
    const QString picturePath = stem + ".png";
    return picturePath == videoPath ? videoPath + ".png" : picturePath;
}

bool QFFmpegUtil::SaveVideo(QString path)
{
    if (!SaveVideoHeader(path))
        return false;
    const QString picturePath = InfoImagePath(path);
    bool ok = true;
    for (int i = 0; i < kSelfTestFrames; ++i) {
        QImage image(m_nWidth, m_nHeight, QImage::Format_RGB888);
        DrawInfoToImg(image);
        ok = image.save(picturePath, "PNG") && ok;
        qDebug() << "S-SaveVideoFrame:" << m_nFrameCounter;
        ok = SaveVideoFrame(image) && ok;
        qDebug() << "E-SaveVideoFrame:" << m_nFrameCounter;
    }
    return SaveVideoTrail() && ok;
}

void QFFmpegUtil::DrawInfoToImg(QImage &image)
{
    if (image.isNull())
        return;
    image.fill(qRgba(255, 255, 255, 128));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font("微软雅黑");
    font.setBold(true);
    font.setPixelSize(qMax(1, image.height() / 36));
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect().center(), QString::number(m_nFrameCounter));
}
