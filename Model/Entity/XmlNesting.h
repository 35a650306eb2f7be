#ifndef XMLNESTING_H
#define XMLNESTING_H

#include <QByteArray>
#include <QDomDocument>
#include <QString>

// Every XML text the program reads into a DOM (record texts from recording
// rows, the settings files, parameter templates, word-processor parts) is
// measured here first. The DOM parser descends once per element level on
// the stack, so a damaged or hostile text some ten thousand levels deep
// kills the program; the stream reader that measures keeps its levels on
// the heap. A text nesting deeper than its readers ever need is refused
// with a reason and never reaches the DOM.
class XmlNesting
{
public:
    // Records, settings files and templates nest three deep (root, record,
    // field); this leaves ample room for a file edited by hand.
    static const int kRecordDepth = 64;
    // Word-processor parts nest tables within tables and drawings within
    // runs, but nowhere near this.
    static const int kDocumentDepth = 1024;

    // True when the text nests no deeper than maxDepth elements; otherwise
    // false with the reason. A text that is not well-formed is let through
    // (the DOM parser judges it, as lenient as ever) unless what follows
    // the fault could still nest too deep, or the text declares a document
    // type, whose entities could.
    static bool Within(const QString &text, int maxDepth, QString *reason = nullptr);
    // The same for undecoded bytes, read in their declared encoding.
    static bool Within(const QByteArray &bytes, int maxDepth, QString *reason = nullptr);

    // Measures, then parses. False, the document emptied, with the reason
    // (too deep, or the parser's error and line) when the text is refused
    // or does not parse.
    static bool SetContent(QDomDocument &doc, const QByteArray &bytes, bool namespaceProcessing, int maxDepth,
                           QString *error = nullptr);

private:
    XmlNesting() = delete;
};

#endif
