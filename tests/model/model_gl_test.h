// The shared GL fixture (one Graphics per test process, with dialogs recorded
// so that nothing can wait on a box; it also sets up the image library) plus a
// scratch folder for the 3DS files and texture maps each model test writes.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "support/gl_test.h"

class ModelGlTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        char pattern[] = "/tmp/ostrel-model-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }

    void TearDown() override {
        if (!folder.empty()) {
            std::filesystem::remove_all(folder);
        }
    }

    std::string path(const std::string& name) const { return folder + "/" + name; }

    std::string folder;
};
