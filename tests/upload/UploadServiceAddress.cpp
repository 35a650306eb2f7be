/*
 * Builds the loopback service URL for a port and stores it in ARDVANE_UPLOAD_URL for the upload
 * client.
 */
#include "UploadServiceAddress.h"

QString UploadServiceAddress::Url(quint16 port)
{
    return QString("http://127.0.0.1:%1/webservice/service").arg(port);
}

void UploadServiceAddress::PointAt(const QString &url)
{
    qputenv("ARDVANE_UPLOAD_URL", url.toUtf8());
}

void UploadServiceAddress::PointAt(quint16 port)
{
    PointAt(Url(port));
}
