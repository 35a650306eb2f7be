/*
 * Wraps one server node behind the client calls. Each of dynamicCall, querySubObject, property and
 * setProperty parses its member string into a cached MemberSignature, binds the caller's values,
 * fills an AutomationRequest and hands it to send. send writes the request to the journal when the
 * registry has the journal enabled, lets the node answer, reports a raised exception through the
 * exception signal, and records members the node does not know. A sub-object comes back as a new
 * child of the object it was asked from and shares the node the server found.
 */
#include "AutomationObject.h"

#include "AutomationRegistry.h"

#include <QDebug>

AutomationObject::AutomationObject(QObject *parent)
    : QObject(parent)
{
}

AutomationObject::AutomationObject(AutomationNodePtr node, QObject *parent)
    : QObject(parent)
    , m_node(std::move(node))
{
}

AutomationObject::~AutomationObject() = default;

bool AutomationObject::setControl(const QString &className)
{
    // Any earlier node is replaced. On an unknown class the object is left unbound, and later
    // calls fail in send.
    m_node = AutomationRegistry::instance().create(className);
    if (!m_node)
        qDebug().noquote() << "automation: no class" << className;
    return m_node != nullptr;
}

bool AutomationObject::isNull() const
{
    return !m_node;
}

// Like the platform's container, the optional values end at the first one
// left out.
QVariantList AutomationObject::leadingValid(std::initializer_list<const QVariant *> values)
{
    // Example: v1 and v3 valid but v2 invalid gives only [v1], because v3 comes after the first
    // gap.
    QVariantList list;
    for (const QVariant *value : values) {
        if (!value->isValid())
            break;
        list.append(*value);
    }
    return list;
}

QVariant AutomationObject::dynamicCall(const char *member, const QVariant &v1, const QVariant &v2,
                                       const QVariant &v3, const QVariant &v4, const QVariant &v5,
                                       const QVariant &v6, const QVariant &v7, const QVariant &v8)
{
    QList<QVariant> values = leadingValid({&v1, &v2, &v3, &v4, &v5, &v6, &v7, &v8});
    return dynamicCall(member, values);
}

QVariant AutomationObject::dynamicCall(const char *member, QList<QVariant> &values)
{
    // parse returns a reference held by its process-wide cache, so the request may keep it for as
    // long as it needs.
    const MemberSignature &signature = MemberSignature::parse(QString::fromUtf8(member));
    // Aggregate order: kind, member, arguments, result, object, exceptionCode, exceptionText.
    AutomationRequest request{AutomationRequest::Call, signature, signature.bind(values), {}, {}, 0, {}};
    // An unbound object or an unknown member gives an invalid QVariant. A member that raised an
    // exception still returns whatever result the node set.
    return send(request) ? request.result : QVariant();
}

AutomationObject *AutomationObject::querySubObject(const char *name, const QVariant &v1, const QVariant &v2,
                                                   const QVariant &v3, const QVariant &v4, const QVariant &v5,
                                                   const QVariant &v6, const QVariant &v7, const QVariant &v8)
{
    QList<QVariant> values = leadingValid({&v1, &v2, &v3, &v4, &v5, &v6, &v7, &v8});
    return querySubObject(name, values);
}

AutomationObject *AutomationObject::querySubObject(const char *name, QList<QVariant> &values)
{
    const MemberSignature &signature = MemberSignature::parse(QString::fromUtf8(name));
    AutomationRequest request{AutomationRequest::SubObject, signature, signature.bind(values), {}, {}, 0, {}};
    // A known member that finds nothing (no active document) is answered with a null object, so it
    // also yields nullptr but is not recorded as unknown.
    if (!send(request) || !request.object)
        return nullptr;
    // Owned by this object, so it is freed together with its parent. The node itself is shared and
    // can outlive it.
    return new AutomationObject(request.object, this);
}

QVariant AutomationObject::property(const char *name) const
{
    const MemberSignature &signature = MemberSignature::parse(QString::fromUtf8(name));
    // A Get carries no arguments; a property read with parameters has to go through dynamicCall.
    AutomationRequest request{AutomationRequest::Get, signature, {}, {}, {}, 0, {}};
    return send(request) ? request.result : QVariant();
}

bool AutomationObject::setProperty(const char *name, const QVariant &value)
{
    const MemberSignature &signature = MemberSignature::parse(QString::fromUtf8(name));
    // The one value is placed directly as the argument, without binding through the signature.
    AutomationRequest request{AutomationRequest::Set, signature, {value}, {}, {}, 0, {}};
    return send(request);
}

QVariant AutomationObject::asVariant() const
{
    // The receiving server node takes the node back out with AutomationRequest::objectArgument.
    return QVariant::fromValue(AutomationHandle{m_node});
}

bool AutomationObject::send(AutomationRequest &request) const
{
    if (!m_node) {
        qDebug().noquote() << "automation: member" << request.member.text() << "sent to an unbound object";
        return false;
    }
    AutomationRegistry &registry = AutomationRegistry::instance();
    // Example entry: "Shape.Left = 0" for a Set. Other kinds record only the kind name and the
    // member text.
    if (registry.journalEnabled()) {
        QString entry = m_node->kindName() + QLatin1Char('.') + request.member.text();
        if (request.kind == AutomationRequest::Set)
            entry += QStringLiteral(" = ") + request.arguments.value(0).toString();
        registry.record(entry);
    }
    if (m_node->answer(request)) {
        // The member was answered, so send still returns true; the failure reaches the caller only
        // through this warning and the signal.
        if (request.exceptionCode != 0) {
            qWarning().noquote() << "automation:" << m_node->kindName() + QLatin1Char('.') + request.member.text()
                                 << "raised" << QString::number(uint(request.exceptionCode), 16) << request.exceptionText;
            // send is const, but emitting a signal needs a non-const object.
            emit const_cast<AutomationObject *>(this)->exception(request.exceptionCode, m_node->kindName(),
                                                                 request.exceptionText, QString());
        }
        return true;
    }
    // Only a member the node does not answer at all reaches here. A member that raised an
    // exception or found nothing does not.
    registry.noteUnknownMember(m_node->kindName(), request.member.text());
    return false;
}
