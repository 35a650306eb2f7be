#ifndef AUTOMATIONOBJECT_H
#define AUTOMATIONOBJECT_H

#include "AutomationNode.h"

#include <QList>
#include <QObject>
#include <QVariant>

// The client side of automation: one object of the server's object model,
// reached by member strings. A sub-object is a child of the object it was
// asked from, so deleting the application object frees everything taken
// from it. Properties are read and written through property() and
// setProperty() of this class (not QObject's): they go to the server.
class AutomationObject : public QObject
{
    Q_OBJECT

public:
    explicit AutomationObject(QObject *parent = nullptr);
    ~AutomationObject() override;

    // Binds to a new application of the registered automation class;
    // false when no such class is registered.
    bool setControl(const QString &className);
    bool isNull() const;

    QVariant dynamicCall(const char *member, const QVariant &v1 = QVariant(), const QVariant &v2 = QVariant(),
                         const QVariant &v3 = QVariant(), const QVariant &v4 = QVariant(),
                         const QVariant &v5 = QVariant(), const QVariant &v6 = QVariant(),
                         const QVariant &v7 = QVariant(), const QVariant &v8 = QVariant());
    QVariant dynamicCall(const char *member, QList<QVariant> &values);

    AutomationObject *querySubObject(const char *name, const QVariant &v1 = QVariant(),
                                     const QVariant &v2 = QVariant(), const QVariant &v3 = QVariant(),
                                     const QVariant &v4 = QVariant(), const QVariant &v5 = QVariant(),
                                     const QVariant &v6 = QVariant(), const QVariant &v7 = QVariant(),
                                     const QVariant &v8 = QVariant());
    AutomationObject *querySubObject(const char *name, QList<QVariant> &values);

    QVariant property(const char *name) const;
    bool setProperty(const char *name, const QVariant &value);

    // This object as an argument of another call.
    QVariant asVariant() const;

    const AutomationNodePtr &node() const { return m_node; }

signals:
    // A member failed in the server: its code, the kind of object, what
    // went wrong, and no help file, as the platform's container reports it.
    void exception(int code, const QString &source, const QString &desc, const QString &help);

private:
    AutomationObject(AutomationNodePtr node, QObject *parent);

    bool send(AutomationRequest &request) const;
    static QVariantList leadingValid(std::initializer_list<const QVariant *> values);

    AutomationNodePtr m_node;
};

#endif
