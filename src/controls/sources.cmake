list(APPEND LUMORA_SOURCES
    controls/composer.h controls/composer.cpp
    controls/attachments.h controls/attachments.cpp
    controls/attachmentlist.h controls/attachmentlist.cpp
    controls/filereading.h controls/filereading.cpp
    controls/promptkeylistener.h controls/promptkeylistener.cpp
)
list(APPEND LUMORA_QML
    controls/Sidebar.qml
    controls/SessionRow.qml
    controls/HeaderBar.qml
    controls/InputBar.qml
    controls/StatusLine.qml
    controls/ModelSelector.qml
    controls/CapabilityMark.qml
    controls/ModelDetails.qml
    controls/ThinkingControl.qml
    controls/WebSearchToggle.qml
    controls/PromptField.qml
    controls/SendButton.qml
    controls/FilesButton.qml
    controls/AttachmentChip.qml
    controls/SettingsSheet.qml
    controls/SheetChoice.qml
    controls/ModelsSheet.qml
    controls/IconTextButton.qml
    controls/GradientBox.qml
    controls/StoreNotice.qml
    controls/EditNotice.qml
    controls/ImageHold.qml
    controls/DropOverlay.qml
    controls/SearchField.qml
    controls/UndoNotice.qml
    controls/SessionMenu.qml
    controls/TransferDialogs.qml
    controls/SavingOnClose.qml
    controls/InstructionsEditor.qml
    controls/InstructionsLine.qml
)
list(APPEND LUMORA_QML_SINGLETONS
    controls/ErrorTones.qml
)
