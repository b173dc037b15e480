#pragma once
// Opens tag databases, one at a time: before a new or read database takes the window, the open
// one is asked to save its changes and closed. The New, Open and recent-file commands and the
// demo's start-up all come here.

#include <memory>
#include <string>

class CTalvaneMorvDoc;
class DialogServices;

class CTalvaneMorvDocTemplate {
public:
    // Where the template opens into: the program's one open database.
    class Slot {
    public:
        virtual ~Slot() = default;
        // The open database; null when none is.
        virtual CTalvaneMorvDoc* OpenDocument() const = 0;
        // A new, empty document, connected to the windows that show it.
        virtual std::unique_ptr<CTalvaneMorvDoc> NewDocument() = 0;
        // Makes the document the open one and gives it its window; returns it.
        virtual CTalvaneMorvDoc* InstallDocument(std::unique_ptr<CTalvaneMorvDoc> document) = 0;
        // Closes the open database without asking.
        virtual void CloseDocument() = 0;
    };

    CTalvaneMorvDocTemplate(DialogServices& services, Slot& slot) : m_services(services), m_slot(slot) {}

    // A new database under a path the user chose. The open one when it may not close (nothing
    // is created); null when the new one cannot be made.
    CTalvaneMorvDoc* OpenNewDocument(const std::string& path);
    // Opens the file (a path without extension gets ".vnx"). A file of another extension or
    // one that does not exist is refused with a message before the open database is asked
    // anything. The open document when it may not close; null when the file cannot be read.
    CTalvaneMorvDoc* OpenDocumentFile(const std::string& path);

private:
    // Asks the open database to save and closes it; false when it stays.
    bool CloseOpenDocument();
    CTalvaneMorvDoc* Install(std::unique_ptr<CTalvaneMorvDoc> document);

    DialogServices& m_services;
    Slot& m_slot;
};
