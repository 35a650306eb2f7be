/*
 * Finds a table-of-contents field in the document and fills its result with entries built from the
 * body's heading paragraphs, or marks the field for the reader to rebuild. fieldIn locates the
 * begin run, and fieldEnd with the separate run bounds the old result. deepestLevel reads the \o
 * switch to decide how deep headings go, and headings resolves each body paragraph's outline level
 * through styleLevels. rebuild strings these together with page numbers from a layout pass given
 * in heading order; markForUpdate is the alternative when there are none.
 */
#include "DocxContents.h"

#include "DocxDocument.h"
#include "WordXml.h"

#include <QHash>
#include <QRegularExpression>

namespace {

// Empty for a run with no w:fldChar, which is how the instruction runs between markers are told
// apart.
QString fieldCharType(const QDomElement &run)
{
    return run.firstChildElement(QStringLiteral("w:fldChar")).attribute(QStringLiteral("w:fldCharType"));
}

// Outline level of each paragraph style (0 for the first level), following
// the styles each one is based on; -1 for body text.
QHash<QString, int> styleLevels(DocxDocument &document)
{
    const QString part = document.package().relationshipTargetOfType(document.mainPart(), QStringLiteral("/styles"));
    const QDomDocument styles = document.package().dom(part);
    QHash<QString, int> own;
    QHash<QString, QString> basedOn;
    for (const QDomElement &style : WordXml::children(styles.documentElement(), QStringLiteral("w:style"))) {
        const QString id = style.attribute(QStringLiteral("w:styleId"));
        const QDomElement level =
            style.firstChildElement(QStringLiteral("w:pPr")).firstChildElement(QStringLiteral("w:outlineLvl"));
        // -2 marks a style with no outline level of its own, so the walk below keeps going up its
        // basedOn chain.
        own.insert(id, level.isNull() ? -2 : level.attribute(QStringLiteral("w:val")).toInt());
        basedOn.insert(id, style.firstChildElement(QStringLiteral("w:basedOn")).attribute(QStringLiteral("w:val")));
    }
    QHash<QString, int> levels;
    for (auto it = own.constBegin(); it != own.constEnd(); ++it) {
        QString id = it.key();
        int level = -2;
        // Follows basedOn until a style with its own level is met, the chain leaves the known
        // styles, or 20 steps pass; a style without a level that is based on one with level 1 gets
        // 1.
        for (int depth = 0; depth < 20 && level == -2 && !id.isEmpty(); ++depth) {
            level = own.value(id, -2);
            id = basedOn.value(id);
        }
        // Any negative result, including the -2 of a chain that found nothing, is stored as -1 for
        // body text.
        levels.insert(it.key(), level < 0 ? -1 : level);
    }
    return levels;
}

} // namespace

QDomElement DocxContents::fieldIn(DocxDocument &document, const DocxRange &range)
{
    for (const QDomElement &paragraph : document.paragraphs(range)) {
        const QList<QDomElement> runs = WordXml::children(paragraph, QStringLiteral("w:r"));
        for (int i = 0; i < runs.size(); ++i) {
            if (fieldCharType(runs.at(i)) != QLatin1String("begin"))
                continue;
            QString instruction;
            // The instruction is the text of the runs after begin up to the next run carrying a
            // field character, so only a field whose code stays within one paragraph is
            // recognised.
            for (int j = i + 1; j < runs.size() && fieldCharType(runs.at(j)).isEmpty(); ++j)
                instruction += runs.at(j).firstChildElement(QStringLiteral("w:instrText")).text();
            // Matching ignores case and leading spaces, so " toc \o" also counts.
            if (instruction.trimmed().startsWith(QLatin1String("TOC"), Qt::CaseInsensitive))
                return runs.at(i);
        }
    }
    return QDomElement();
}

QDomElement DocxContents::fieldEnd(const QDomElement &fieldBegin)
{
    // Runs are visited in document order from fieldBegin on; each begin deepens and each end
    // closes one level. For begin, begin, end, end the second end is returned, so nested fields
    // are skipped over.
    int depth = 0;
    bool after = false;
    for (const QDomElement &run : WordXml::descendants(fieldBegin.ownerDocument().documentElement(),
                                                       QStringLiteral("w:r"))) {
        if (run == fieldBegin)
            after = true;
        if (!after)
            continue;
        const QString type = fieldCharType(run);
        if (type == QLatin1String("begin"))
            ++depth;
        else if (type == QLatin1String("end") && --depth == 0)
            return run;
    }
    return QDomElement();
}

int DocxContents::deepestLevel(const QDomElement &fieldBegin)
{
    QString instruction;
    for (QDomElement run = fieldBegin.nextSiblingElement(QStringLiteral("w:r"));
         !run.isNull() && fieldCharType(run).isEmpty(); run = run.nextSiblingElement(QStringLiteral("w:r")))
        instruction += run.firstChildElement(QStringLiteral("w:instrText")).text();
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("\\\\o\\s*\"\\s*\\d+\\s*-\\s*(\\d+)\\s*\"")).match(instruction);
    return match.hasMatch() ? match.captured(1).toInt() : 3;
}

QList<DocxContents::Heading> DocxContents::headings(DocxDocument &document, int deepest)
{
    const QHash<QString, int> levels = styleLevels(document);
    QList<Heading> found;
    // Only paragraphs standing directly in the body are considered, so headings inside tables or
    // content controls are not listed.
    for (QDomElement block = document.body().firstChildElement(); !block.isNull(); block = block.nextSiblingElement()) {
        if (block.tagName() != QLatin1String("w:p"))
            continue;
        const QDomElement pPr = block.firstChildElement(QStringLiteral("w:pPr"));
        const QDomElement own = pPr.firstChildElement(QStringLiteral("w:outlineLvl"));
        // A paragraph's own outline level wins over its style's; a style missing from the map
        // counts as body text.
        const int level = own.isNull()
            ? levels.value(pPr.firstChildElement(QStringLiteral("w:pStyle")).attribute(QStringLiteral("w:val")), -1)
            : own.attribute(QStringLiteral("w:val")).toInt();
        const QString text = WordXml::text(block).trimmed();
        // Levels are 0-based here and 1-based in the entry: with deepest 3, levels 0 to 2 become
        // entries of level 1 to 3. Level 9 and above, and headings with empty text, are skipped.
        if (level >= 0 && level < deepest && level < 9 && !text.isEmpty())
            found.append({level + 1, text});
    }
    return found;
}

QDomElement DocxContents::entry(DocxDocument &document, const Heading &heading, const QString &page)
{
    QDomDocument xml = document.xml();
    QDomElement paragraph = xml.createElement(QStringLiteral("w:p"));
    QDomElement pPr = xml.createElement(QStringLiteral("w:pPr"));
    // The paragraph style is TOC1, TOC2 and so on, by the entry's level.
    pPr.appendChild(WordXml::element(xml, QStringLiteral("w:pStyle"), QStringLiteral("w:val"),
                                     QStringLiteral("TOC%1").arg(heading.level)));
    // The page number stands at the right margin after a dotted leader.
    QDomElement tabs = xml.createElement(QStringLiteral("w:tabs"));
    QDomElement tab = WordXml::element(xml, QStringLiteral("w:tab"), QStringLiteral("w:val"), QStringLiteral("right"));
    tab.setAttribute(QStringLiteral("w:leader"), QStringLiteral("dot"));
    // Ten twips short of the text width; with the default page size and margins textWidthTwips
    // gives 8306, so the tab stands at 8296.
    tab.setAttribute(QStringLiteral("w:pos"), document.textWidthTwips() - 10);
    tabs.appendChild(tab);
    pPr.appendChild(tabs);
    paragraph.appendChild(pPr);
    // One run holding the heading, a tab and the page, which is empty when the layout pass had no
    // match.
    paragraph.appendChild(WordXml::run(xml, heading.text + QLatin1Char('\t') + page, QDomElement()));
    return paragraph;
}

void DocxContents::rebuild(DocxDocument &document, const QDomElement &fieldBegin,
                           const QVector<LayoutHeading> &pages)
{
    // Both the end marker and a separate run after begin in the same paragraph are needed;
    // otherwise the field is left untouched.
    QDomElement end = fieldEnd(fieldBegin);
    QDomElement separate;
    for (QDomElement run = fieldBegin.nextSiblingElement(QStringLiteral("w:r")); !run.isNull();
         run = run.nextSiblingElement(QStringLiteral("w:r"))) {
        if (fieldCharType(run) == QLatin1String("separate")) {
            separate = run;
            break;
        }
    }
    if (end.isNull() || separate.isNull())
        return;
    QDomElement first = fieldBegin.parentNode().toElement();
    QDomElement last = end.parentNode().toElement();
    QDomDocument xml = document.xml();
    // When begin and end share a paragraph, the end and everything after it move into a new
    // paragraph with a copy of the properties, so that entries can go between the two paragraphs.
    if (first == last) {
        // The end marker goes to a paragraph of its own after the entries.
        QDomElement split = xml.createElement(QStringLiteral("w:p"));
        const QDomElement pPr = first.firstChildElement(QStringLiteral("w:pPr"));
        if (!pPr.isNull())
            split.appendChild(pPr.cloneNode(true));
        for (QDomNode node = end; !node.isNull();) {
            QDomNode next = node.nextSibling();
            split.appendChild(node);
            node = next;
        }
        first.parentNode().insertAfter(split, first);
        last = split;
    }
    // Clear the old result, keeping bookmark markers.
    auto clear = [](QDomNode from, const QDomNode &to) {
        for (QDomNode node = from; !node.isNull() && node != to;) {
            QDomNode next = node.nextSibling();
            if (!WordXml::isBookmarkMarker(node.toElement()))
                node.parentNode().removeChild(node);
            node = next;
        }
    };
    // Empties the first paragraph after the separate marker, drops every block between the field's
    // first and last paragraphs, then empties the last paragraph from after its properties up to
    // the end marker.
    clear(separate.nextSibling(), QDomNode());
    for (QDomElement block = first.nextSiblingElement(); !block.isNull() && block != last;) {
        QDomElement next = block.nextSiblingElement();
        block.parentNode().removeChild(block);
        block = next;
    }
    QDomElement lastPPr = last.firstChildElement(QStringLiteral("w:pPr"));
    clear(lastPPr.isNull() ? last.firstChild() : lastPPr.nextSibling(), end);

    const QList<Heading> found = headings(document, deepestLevel(fieldBegin));
    // next only moves forward, so repeated heading texts take successive pages: two headings
    // "Intro" with layout pages 1 and 5 get 1 and 5 in that order.
    int next = 0;
    QDomElement previous = first;
    for (int i = 0; i < found.size(); ++i) {
        // The pass lists the same headings in the same order; a heading it
        // did not see keeps no number rather than a wrong one.
        QString page;
        for (int j = next; j < pages.size(); ++j) {
            if (pages.at(j).text.trimmed() == found.at(i).text) {
                page = QString::number(pages.at(j).page);
                next = j + 1;
                break;
            }
        }
        QDomElement created = entry(document, found.at(i), page);
        // Only the run and the pStyle and tabs settings are taken from the created paragraph; the
        // rest of it is dropped.
        if (i == 0) {
            // The first entry shares the paragraph that opens the field.
            QDomElement r = created.firstChildElement(QStringLiteral("w:r"));
            first.appendChild(r);
            QDomElement pPr = WordXml::properties(first, QStringLiteral("w:pPr"));
            WordXml::setOrderedChild(pPr, created.firstChildElement(QStringLiteral("w:pPr"))
                                              .firstChildElement(QStringLiteral("w:pStyle")));
            WordXml::setOrderedChild(pPr, created.firstChildElement(QStringLiteral("w:pPr"))
                                              .firstChildElement(QStringLiteral("w:tabs")));
        } else {
            // Later entries are chained after one another, which keeps them ahead of the paragraph
            // holding the end marker.
            first.parentNode().insertAfter(created, previous);
            previous = created;
        }
    }
    // Clears the flag that markForUpdate sets, since the result is now current.
    fieldBegin.firstChildElement(QStringLiteral("w:fldChar")).removeAttribute(QStringLiteral("w:dirty"));
}

void DocxContents::markForUpdate(DocxDocument &document, const QDomElement &fieldBegin)
{
    // Marks this field as stale and, if the settings part lacks it, adds the request to update
    // fields on opening; without a settings part only the field flag is set.
    fieldBegin.firstChildElement(QStringLiteral("w:fldChar")).setAttribute(QStringLiteral("w:dirty"),
                                                                        QStringLiteral("true"));
    DocxPackage &package = document.package();
    const QString part = package.relationshipTargetOfType(document.mainPart(), QStringLiteral("/settings"));
    if (part.isEmpty())
        return;
    QDomDocument settings = package.dom(part);
    QDomElement root = settings.documentElement();
    // The settings part is written back only when the element was added; it goes before
    // w:defaultTabStop.
    if (root.firstChildElement(QStringLiteral("w:updateFields")).isNull()) {
        // Its place in the sequence of settings comes after the few view
        // settings a template may hold; readers accept it early.
        QDomElement update = WordXml::element(settings, QStringLiteral("w:updateFields"), QStringLiteral("w:val"),
                                              QStringLiteral("true"));
        QDomElement before = root.firstChildElement(QStringLiteral("w:defaultTabStop"));
        root.insertBefore(update, before);
        package.setDom(part, settings);
    }
}
