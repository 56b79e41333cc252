#pragma once
// The UMD definitions of a display protocol's port as one page of the port's settings lines.

#include "controller/PortSettings.h"
#include "controller/UmdDefinitions.h"

#include <string>

namespace controller {

class CTslDefine : public CPortProp
{
public:
    // ENSUMD addresses its displays by frame, slot and channel; the other display protocols by address.
    explicit CTslDefine(const std::string& tag) : m_list(tag == "ENSUMD") {}

    int ParseLine(const std::string& line) override { return m_list.ParseLine(line) ? 1 : 0; }
    void StoreLines(int ok) override
    {
        if (!IsInitialised() || !ok || !m_shared) {
            RestoreLines();
            return;
        }
        for (auto& line : m_list.FormatLines())
            m_shared->push_back(line);
    }

    UmdDefinitionList& List() { return m_list; }

private:
    UmdDefinitionList m_list;
};

} // namespace controller
