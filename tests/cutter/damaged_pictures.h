#pragma once
// Pictures that the commands cannot take, each with what their one message about it must
// say: a file that is no PNG under a PNG name, and a TIFF and a JPEG cut short, which are
// damaged (never "ファイルアクセスエラー", the text of a file that cannot be read).

#include "core/orvik32.h"
#include "support/picture_builders.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace cuttest {

struct RefusedPicture {
    std::string file;  // name in the folder
    std::string says;  // part of the message
};

inline std::vector<RefusedPicture> writeDamagedPictures(const std::filesystem::path& folder)
{
    std::ofstream(folder / "fake.png") << "not a picture at all";
    orvik::CTiffLoad().TifSave((folder / "cut.tif").c_str(), testpic::photoLike(60, 40, 2));
    std::filesystem::resize_file(folder / "cut.tif", 60);
    orvik::CJpgLoad().JpgSave((folder / "short.jpg").c_str(), testpic::photoLike(60, 40, 4));
    std::filesystem::resize_file(folder / "short.jpg", 300);
    return {
        {"fake.png", "PNG ファイルではありません。"},
        {"cut.tif", "TIFF 読み込み不良"},
        {"short.jpg", "JPG 解凍エラー"},
    };
}

} // namespace cuttest
