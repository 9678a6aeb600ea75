// Writes a first corpus for MusicTagsFuzz into the folder given: music files
// of the kinds the tests make, each behind the two bytes that pick its kind
// and an encoding.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "support/MusicFiles.h"

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::cerr << "usage: " << argv[0] << " FOLDER\n";
    return 2;
  }
  const TestDir dir;
  const std::string gbk = "\xD6\xD0\xCE\xC4";
  const struct {
    char kind;  // the index of the name in MusicTagsFuzz.cpp
    char encoding;
    std::string path;
  } seeds[] = {
      {0, 0,
       MakeId3v2Mp3(dir, "v23.mp3", 3, TagLib::String::Latin1, {{"TIT2", gbk}, {"TPE1", "Caf\xE9"}, {"TRCK", "3/12"}})},
      {0, 1, MakeId3v2Mp3(dir, "v24.mp3", 4, TagLib::String::UTF8, {{"TIT2", "晴天"}, {"TDRC", "2003-07-31"}})},
      {0, 2, MakeId3v2Mp3(dir, "v23u.mp3", 3, TagLib::String::UTF16, {{"TIT2", "晴天"}, {"TPOS", "1/2"}})},
      {0, 0, MakeId3v1Mp3(dir, "v1.mp3", gbk, gbk, "", "1999", 5)},
      {0, 3, MakeMp3WithCover(dir, "cover.mp3", "title", 4096)},
      {1, 0, MakeFlac(dir, "a.flac", {{"TITLE", "晴天"}, {"TRACKNUMBER", "3/12"}, {"ALBUMARTIST", "A"}})},
      {4, 0, MakeM4a(dir, "a.m4a", {{"TITLE", "晴天"}, {"DISCNUMBER", "1/2"}, {"DATE", "2003"}})},
  };
  std::filesystem::create_directories(argv[1]);
  int n = 0;
  for (const auto& seed : seeds) {
    std::ofstream out(std::string(argv[1]) + "/seed-" + std::to_string(++n), std::ios::binary);
    out << seed.kind << seed.encoding << std::ifstream(seed.path, std::ios::binary).rdbuf();
  }
  return 0;
}
