#ifndef UPLOADSERVICEADDRESS_H
#define UPLOADSERVICEADDRESS_H

#include <QString>

// Where the upload client sends (ARDVANE_UPLOAD_URL): a stand-in for the
// service on loopback, at the service's own path.
class UploadServiceAddress
{
public:
    static QString Url(quint16 port);
    static void PointAt(const QString &url);
    static void PointAt(quint16 port);

private:
    UploadServiceAddress() = delete;
};

#endif // UPLOADSERVICEADDRESS_H
