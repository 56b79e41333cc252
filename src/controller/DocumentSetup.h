#pragma once
// Writes the controller's whole setup folder from the document: server file, panel files, name table, router
// files, settings file, users file and schedule file.

#include "controller/SetupFileWriter.h"
#include "controller/SetupTransfer.h"
#include "link/controller/ScInterface.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace model {
class CDaventorDoc;
class CFrame;
class CPanel;
} // namespace model
namespace fw {
class Serializable;
}

namespace links {
class CScInterface;
struct CScDocumentInfo;
} // namespace links

namespace controller {

// Writers of the panel files that replace the built-in ones (tests, or a writer that lives with the panels).
struct PanelFileWriters
{
    // The files of one panel (text file, or the binary image of an E-series panel); 1 when written. Without it
    // WritePanelFiles writes them.
    std::function<int(const std::string& folder, model::CPanel& panel, const std::string& softwareVersion)> panel;
    // The panel file of a special interface, carrying the run's stamp: 1 written, 0 failed. Without it
    // WriteSpecialInterfacePanelFile writes them.
    std::function<int(const std::string& folder, fw::Serializable& device, const std::string& stamp)> specialInterface;
};

// How one run writes the setup folder; the defaults are the local clock and the built-in panel file writers.
struct SetupWriteOptions
{
    controller::setupfiles::StampSource stamps;
    PanelFileWriters panelWriters;
};

// "\\settings.ini": time-code source and virtual IP.
bool WriteSettingsIni(const model::CDaventorDoc& doc, const std::string& folder, const std::string& stamp);
// "Router%02X.ini" of one device address of a frame (second = its second address), with its option lines.
bool WriteRouterFile(const model::CDaventorDoc& doc, const model::CFrame& frame, bool second, const std::string& folder,
                     const std::string& stamp);

// The whole set into an existing folder. False when a file could not be written (the user has been told) or,
// with `error` set, when the set cannot be complete.
bool WriteControllerFiles(model::CDaventorDoc& doc, const std::string& folder, const std::string& softwareVersion,
                          std::string* error = nullptr, const SetupWriteOptions& options = {});

// What a setup transfer needs of the document, over a document.
class CDocumentSetup : public ISetupDocument
{
public:
    // The setup files carry the stamps of `stamps` (empty: the local clock).
    explicit CDocumentSetup(model::CDaventorDoc& doc, controller::setupfiles::StampSource stamps = {})
        : m_doc(doc), m_stamps(std::move(stamps))
    {
    }

    bool WriteControllerFiles(const std::string& folder, const std::string& softwareVersion) override;
    bool ImportUploadedSetup(const std::string& folder, std::string& message) override;
    int WriteSetupDifferences(const std::string& storedFolder, const std::string& newFolder,
                              const std::string& differencesFile, links::IProgressBar* bar,
                              std::vector<std::string>& fullDownload) override;
    void ReplaceSetupFiles(const std::string& newFolder, const std::string& storedFolder) override;
    bool WriteScheduleIni(const std::string& folder) override;

    // Why the last operation failed, when the user was not told already.
    const std::string& GetErrorText() const { return m_error; }

private:
    model::CDaventorDoc& m_doc;
    controller::setupfiles::StampSource m_stamps;
    std::string m_error;
};

// What a controller link is told of the document it works for (its setup name comes from the title).
links::CScDocumentInfo LinkDocumentInfo(const model::CDaventorDoc& doc);

// Writes, packs, downloads and activates the document's setup over a connected link; the options window's
// Download runs it. The setup files carry the stamps of `stamps` (empty: the local clock). `error` says why it
// failed; after a download that went through it is empty, or says what went wrong after it (a salvo that was not
// fired, a connection lost since) and that route updates may still be off.
bool DownloadDocumentSetup(links::CScInterface& link, model::CDaventorDoc& doc, std::string& error,
                           const controller::setupfiles::StampSource& stamps = {});

} // namespace controller
