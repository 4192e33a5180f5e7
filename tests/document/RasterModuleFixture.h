#pragma once
// Drawing windows in a real MDI frame whose stand-in main window answers what the raster
// command module asks on the TIFF road: the raster requests, the element append and the
// message texts.
#include "document/FileRoadFixture.h"

#include "cmdhost/CadAppCmd.h"
#include "cmdhost/HostInterface.h"
#include "cmdhost/ViewServices.h"
#include "document/CadDbRaster.h"
#include "engine/ElementRecords.h"
#include "view/ViewList.h"

namespace filetest {

class RasterModuleFixture : public FileRoadFixture {
protected:
    void SetUp() override {
        FileRoadFixture::SetUp();
        m_main = &testutil::SharedFrame();
        if (GetCadSystem().m_appCmd.m_groups.empty()) GetCadSystem().m_appCmd.LoadDefFile();
        m_main->handler = [](UINT msg, WPARAM w, LPARAM l, LRESULT& result) {
            switch (msg) {
            case CWM_RASTER:
                result = HandleRasterRequest(nullptr, w, l);
                return true;
            case CWM_DB_ADD_ELEMENT:
                result = reinterpret_cast<LRESULT>(
                    MZioAppendElement(reinterpret_cast<const ElementRecord*>(l), GetActiveDb()));
                return true;
            case CWM_GET_MESSAGE_TEXT:
                result = ServeGetMessageText(nullptr, w, l);
                return true;
            default:
                return false;
            }
        };
    }
    void TearDown() override {
        m_main->handler = nullptr;
        FileRoadFixture::TearDown();
    }
    testutil::StandInFrame* m_main = nullptr;
};

}  // namespace filetest
