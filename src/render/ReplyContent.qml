import QtQuick
import Lumora

// A reply's content as a column of pieces, top to bottom: runs of Markdown text and code blocks.
Column {
    id: root

    required property ChatScreenState chatState
    required property ReplyContentModel content

    spacing: 6

    Repeater {
        model: root.content

        delegate: Loader {
            id: piece

            required property bool isCode
            required property string body
            required property string language
            required property bool hasLanguage

            sourceComponent: piece.isCode ? codeBlock : markdownBlock

            Component {
                id: codeBlock

                CodeBlock {
                    width: root.width
                    code: piece.body
                    language: piece.language
                    hasLanguage: piece.hasLanguage
                    onCopyRequested: root.chatState.copyCode(piece.body)
                }
            }

            Component {
                id: markdownBlock

                MarkdownBlock {
                    markdown: piece.body
                    availableWidth: root.width
                }
            }
        }
    }
}
