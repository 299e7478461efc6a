// SPDX-License-Identifier: GPL-3.0-or-later
// WAV files made byte by byte, for the hit sound's tests and benchmark: true ones, and from them
// ones that lie.
#pragma once

#include <QtCore/QByteArray>
#include <cmath>
#include <cstdint>

inline void Put16(QByteArray& Bytes, uint16_t Value) {
    Bytes.append(char(Value & 0xff)).append(char(Value >> 8));
}

inline void Put32(QByteArray& Bytes, uint32_t Value) {
    Put16(Bytes, uint16_t(Value & 0xffff));
    Put16(Bytes, uint16_t(Value >> 16));
}

// Overwrites the little-endian field of Size bytes at Offset.
inline QByteArray With(QByteArray Bytes, int Offset, uint32_t Value, int Size = 4) {
    QByteArray Field;
    Put32(Field, Value);
    return Bytes.replace(Offset, Size, Field.left(Size));
}

// A chunk, with its pad byte when its size is odd.
inline QByteArray Chunk(const char* Id, const QByteArray& Body) {
    QByteArray Bytes(Id);
    Put32(Bytes, uint32_t(Body.size()));
    Bytes.append(Body);
    if (Body.size() % 2)
        Bytes.append('\0');
    return Bytes;
}

// A RIFF file of the WAVE form holding Chunks.
inline QByteArray Riff(const QByteArray& Chunks) {
    QByteArray Bytes("RIFF");
    Put32(Bytes, uint32_t(4 + Chunks.size()));
    return Bytes.append("WAVE").append(Chunks);
}

struct WavForm {
    uint16_t Tag = 1; // PCM
    uint16_t Channels = 1;
    uint32_t Rate = 44100;
    uint16_t Bits = 16;
};

inline QByteArray Fmt(const WavForm& Form) {
    const uint16_t BlockAlign = uint16_t(Form.Channels * Form.Bits / 8);
    QByteArray Body;
    Put16(Body, Form.Tag);
    Put16(Body, Form.Channels);
    Put32(Body, Form.Rate);
    Put32(Body, Form.Rate * BlockAlign);
    Put16(Body, BlockAlign);
    Put16(Body, Form.Bits);
    return Chunk("fmt ", Body);
}

// A WAV as a writer that tells the truth makes it: the fmt chunk of Form, the chunks Between,
// then the samples. Without Between the fields sit at fixed offsets: the RIFF size at 4, the fmt
// chunk's size at 16 and its fields from 20 (block alignment at 32), the data size at 40.
inline QByteArray Wav(const WavForm& Form, const QByteArray& Samples,
                      const QByteArray& Between = {}) {
    return Riff(Fmt(Form) + Between + Chunk("data", Samples));
}

// Milliseconds of a 1 kHz tone, 16-bit mono at 44.1 kHz.
inline QByteArray Tone(int Milliseconds) {
    const int Rate = 44100;
    QByteArray Samples;
    for (int i = 0; i < Rate * Milliseconds / 1000; ++i)
        Put16(Samples, uint16_t(int16_t(12000 * std::sin(2 * M_PI * 1000 * i / Rate))));
    return Samples;
}
