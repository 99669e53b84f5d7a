// The image block by block: the start-up image and copies of blocks and channel records.
#pragma once

class CsmdCore;

class CsmdExModel
{
public:
    static constexpr unsigned WHOLE_IMAGE = 0xFFFFFF;

    CsmdExModel(CsmdCore* core, void* image);
    ~CsmdExModel() = default;

    // Writes the start-up image; no lock, no dirty bits, no flags.
    void InitMixer(CsmdCore* core, void* image);
    // Copies one region into out (size bytes). selector: sub-block << 16 | channel.
    // 0x80000005 unknown block, 0x80000001 size not the region's length, 0x80000000 channel outside
    // the region's group.
    int GetBlockData(unsigned block, unsigned size, void* out, unsigned selector);

private:
    CsmdCore* m_core;
    unsigned char* m_image;
};
