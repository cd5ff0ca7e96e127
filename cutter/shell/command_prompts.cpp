// The prompt strings of every command of the cutter.
#include "cutter/shell/command_prompts.h"

#include "cutter/commands/command_ids.h"

#include <algorithm>
#include <iterator>

namespace cutter {
namespace {

struct Prompt {
    int id;
    std::string_view text;
};

constexpr Prompt kPrompts[] = {
    {cmd::kFileOpen, "既存の画像ファイルを開きます。\n開く"},
    {cmd::kOpenFromClipboard, "クリップボードの画像を開きます。\nクリップボードから開く"},
    {cmd::kCopyToClipboard, "画像をクリップボードへコピーします。\nクリップボードへコピー"},
    {cmd::kFileClose, "画像を閉じます。\n閉じる"},
    {cmd::kFileSave, "画像を上書き保存します。\n上書き保存"},
    {cmd::kFileSaveAs, "画像に名前を付けて保存します。\n名前を付けて保存"},
    {cmd::kBatch, "複数の画像を同じ枠でまとめて切り出します。\nバッチ処理"},
    {cmd::kFilePrint, "画像と枠を印刷します。\n印刷"},
    {cmd::kFilePrintPreview, "印刷イメージを表示します。\n印刷プレビュー"},
    {cmd::kFilePrintSetup, "プリンタと印刷の設定を変更します。\nプリンタの設定"},
    {cmd::kRecentFileFirst + 0, "この画像ファイルを開きます。\n最近使ったファイル"},
    {cmd::kRecentFileFirst + 1, "この画像ファイルを開きます。\n最近使ったファイル"},
    {cmd::kRecentFileFirst + 2, "この画像ファイルを開きます。\n最近使ったファイル"},
    {cmd::kRecentFileFirst + 3, "この画像ファイルを開きます。\n最近使ったファイル"},
    {cmd::kRecentFileFirst + 4, "この画像ファイルを開きます。\n最近使ったファイル"},
    {cmd::kRecentFileFirst + 5, "この画像ファイルを開きます。\n最近使ったファイル"},
    {cmd::kRecentFileFirst + 6, "この画像ファイルを開きます。\n最近使ったファイル"},
    {cmd::kRecentFileFirst + 7, "この画像ファイルを開きます。\n最近使ったファイル"},
    {cmd::kAppExit, "アプリケーションを終了します。\n終了"},
    {cmd::kUndo, "直前の枠の操作を元に戻します。\n元に戻す"},
    {cmd::kRedo, "元に戻した枠の操作をやり直します。\nやり直し"},
    {cmd::kCut, "選択した枠を切り取ります。\n切り取り"},
    {cmd::kCopy, "選択した枠をコピーします。\nコピー"},
    {cmd::kPaste, "コピーした枠を貼り付けます。\n貼り付け"},
    {cmd::kDelete, "選択した枠を削除します。\n削除"},
    {cmd::kSelectAll, "すべての枠を選択します。\nすべて選択"},
    {cmd::kConvertSource, "元画像の色数やサイズを変換します。\n元画像変換"},
    {cmd::kTrimSource, "選択した枠で元画像を切り詰めます。\n元画像のトリミング"},
    {cmd::kViewToolBar, "ツールバーの表示/非表示を切り替えます。\nツールバー"},
    {cmd::kViewAlignBar, "配置バーの表示/非表示を切り替えます。\n配置 バー"},
    {cmd::kViewSizeBar, "スペース・サイズバーの表示/非表示を切り替えます。\nサイズ バー"},
    {cmd::kViewStatusBar, "ステータス バーの表示/非表示を切り替えます。\nステータス バー"},
    {cmd::kZoomFitWindow, "画像全体をウィンドウに合わせて表示します。\n画面に合わせる"},
    {cmd::kZoomFitWidth, "画像の幅をウィンドウに合わせて表示します。\n画面の幅に合わせる"},
    {cmd::kZoomFitHeight, "画像の高さをウィンドウに合わせて表示します。\n画面の高さに合わせる"},
    {cmd::kZoom25, "25%で表示します。\n25%"},
    {cmd::kZoom50, "50%で表示します。\n50%"},
    {cmd::kZoom75, "75%で表示します。\n75%"},
    {cmd::kZoom100, "100%で表示します。\n100%"},
    {cmd::kZoom200, "200%で表示します。\n200%"},
    {cmd::kZoom300, "300%で表示します。\n300%"},
    {cmd::kZoom400, "400%で表示します。\n400%"},
    {cmd::kZoom500, "500%で表示します。\n500%"},
    {cmd::kZoom600, "600%で表示します。\n600%"},
    {cmd::kZoom700, "700%で表示します。\n700%"},
    {cmd::kZoom800, "800%で表示します。\n800%"},
    {cmd::kZoom900, "900%で表示します。\n900%"},
    {cmd::kZoom1000, "1000%で表示します。\n1000%"},
    {cmd::kZoom1100, "1100%で表示します。\n1100%"},
    {cmd::kZoom1200, "1200%で表示します。\n1200%"},
    {cmd::kZoom1300, "1300%で表示します。\n1300%"},
    {cmd::kZoom1400, "1400%で表示します。\n1400%"},
    {cmd::kZoom1500, "1500%で表示します。\n1500%"},
    {cmd::kZoom1600, "1600%で表示します。\n1600%"},
    {cmd::kWholeView, "画像全体を表示して選択モードに戻ります。\n全体表示"},
    {cmd::kZoomRectTool, "ドラッグした範囲を拡大表示します。\n任意ズーム"},
    {cmd::kZoom100Tool, "クリックした位置を100%で表示します。\nズーム100"},
    {cmd::kZoomOut, "表示倍率を一段下げます。\n縮小"},
    {cmd::kZoomIn, "表示倍率を一段上げます。\n拡大"},
    {cmd::kPreviousZoom, "直前の表示倍率に戻します。\n前の倍率"},
    {cmd::kFrameNames, "枠の中に枠名を表示します。\n枠名表示"},
    {cmd::kModeOutlineXor, "枠を反転した輪郭で表示します。\n輪郭(EXOR)"},
    {cmd::kModeOutlineColour, "枠を枠色の輪郭で表示します。\n輪郭(色)"},
    {cmd::kModeAreaXor, "枠の中を反転して表示します。\n面(EXOR)"},
    {cmd::kFrameColour, "輪郭(色)で描く枠の色を設定します。\n枠色設定"},
    {cmd::kBackgroundColour, "画像のまわりの背景色を設定します。\n背景色設定"},
    {cmd::kMirune, "Miruneウィンドウを開きます。\nMirune表示"},
    {cmd::kFrameProperties, "選択した枠のプロパティを設定します。\n枠のプロパティ"},
    {cmd::kSelectMode, "マウスで枠を選択するモードにします。\n切り取り枠選択モード"},
    {cmd::kCreateMode, "マウスで枠を作成するモードにします。\n切り取り枠作成モード"},
    {cmd::kAlignLeft, "選択した枠の左端を基準枠にそろえます。\n左端"},
    {cmd::kAlignHorizontalCentre, "選択した枠の左右中央を基準枠にそろえます。\n左右中央"},
    {cmd::kAlignRight, "選択した枠の右端を基準枠にそろえます。\n右端"},
    {cmd::kAlignTop, "選択した枠の上端を基準枠にそろえます。\n上端"},
    {cmd::kAlignVerticalCentre, "選択した枠の上下中央を基準枠にそろえます。\n上下中央"},
    {cmd::kAlignBottom, "選択した枠の下端を基準枠にそろえます。\n下端"},
    {cmd::kSpaceAcross, "選択した枠の左右の間隔を均等にします。\n左右方向へ"},
    {cmd::kSpaceDown, "選択した枠の上下の間隔を均等にします。\n下へ"},
    {cmd::kSameWidth, "選択した枠の幅を基準枠にそろえます。\n幅"},
    {cmd::kSameHeight, "選択した枠の高さを基準枠にそろえます。\n高さ"},
    {cmd::kSameSize, "選択した枠の幅と高さを基準枠にそろえます。\n両方"},
    {cmd::kCutOut, "枠の画像を切り出してファイルに書き出します。\n画像切り出し"},
    {cmd::kStoreFrameInfo, "枠の配置とプロパティをファイルに記憶します。\n枠情報 記憶"},
    {cmd::kReadFrameInfo, "記憶した枠情報ファイルから枠を読み出します。\n枠情報 読出し"},
    {cmd::kFrameMesh, "画像を格子状に区切る枠を作成します。\n枠メッシュ作成"},
    {cmd::kConversionTool, "複数の画像ファイルをまとめて変換します。\n画像変換ツール"},
    {cmd::kAbout, "プログラムの情報とバージョンを表示します。\nバージョン情報"},
    {cmd::kHelpShortcut, "ショートカットキーの説明を表示します。\nショートカットキーの使い方"},
    {cmd::kHelpMacro, "枠名マクロの書式の説明を表示します。\n枠名マクロ書式"},
};

} // namespace

std::string_view commandPrompt(int id)
{
    const auto it = std::find_if(std::begin(kPrompts), std::end(kPrompts),
                                 [id](const Prompt& p) { return p.id == id; });
    return it == std::end(kPrompts) ? std::string_view() : it->text;
}

std::string_view commandStatusText(int id)
{
    const std::string_view prompt = commandPrompt(id);
    return prompt.substr(0, prompt.find('\n'));
}

std::string_view commandTip(int id)
{
    const std::string_view prompt = commandPrompt(id);
    const size_t nl = prompt.find('\n');
    return nl == std::string_view::npos ? std::string_view() : prompt.substr(nl + 1);
}

} // namespace cutter
