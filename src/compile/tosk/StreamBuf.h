#pragma once
// Byte-stream buffers that the compressed Tosk codec is built from. A buffer has a get area (bytes ready to be
// read) and a put area (bytes gathered for processing). A codec stage (ECompBuf) codes what its put area gathers
// into its get area and passes it on to the next buffer when writing, or pulls from the next buffer when reading;
// a memory buffer (EMemBuf) is the caller's block at either end of the chain.

#include <cstdint>

namespace compile {

class EStreamBuf
{
public:
    EStreamBuf() = default;
    virtual ~EStreamBuf() = default;
    EStreamBuf(const EStreamBuf&) = delete;
    EStreamBuf& operator=(const EStreamBuf&) = delete;

    // Stores the byte, passing it to Overflow when the put area is full. The byte, or -1.
    virtual int PutChar(int byte);
    virtual bool IsGood() const = 0;
    virtual int Available() const { return 0; }
    // The next byte (taken), or -1 at the end.
    virtual int ReadChar();
    // Makes the get area hold at least one byte and returns it without taking it; -1 at the end.
    virtual int Underflow() { return -1; }
    virtual int PutBack(int) { return -1; }
    virtual int Overflow(int) { return -1; }
    virtual EStreamBuf* SetBuffer(uint8_t*, int) { return this; }
    // Takes as many of the bytes as the chain accepts; the number taken.
    virtual int WriteBlock(const uint8_t* data, int count);
    virtual int Sync() = 0;

    // 'r' makes everything in the put area readable, 'w' changes nothing; anything else is refused (null).
    EStreamBuf* SetMode(char mode);
    int GetChar();
    int ReadBlock(uint8_t* destination, int count);

protected:
    uint8_t* m_getBase = nullptr;
    uint8_t* m_getNext = nullptr;
    uint8_t* m_getEnd = nullptr;
    uint8_t* m_putBase = nullptr;
    uint8_t* m_putNext = nullptr;
    uint8_t* m_putEnd = nullptr;
};

// One stage of the codec over caller-provided areas.
class ECompBuf : public EStreamBuf
{
public:
    ECompBuf(uint8_t* putArea, int putSize, uint8_t* getArea, int getSize);

    bool IsGood() const override { return m_open && !m_end && !m_error; }
    int Available() const override;
    int Underflow() override;
    int Overflow(int byte) override;
    int Sync() override;

    // 'r' opens the stage for reading from next; any other mode for writing into it. 0.
    int Open(EStreamBuf* next, char mode);
    // -1 when the stage is not open.
    int Close();

    bool HasError() const { return m_error; }
    bool IsOpen() const { return m_open; }

protected:
    virtual void InitEncode() = 0;
    virtual void InitDecode() = 0;
    // Both take an input block and an output block with two counts by reference: on entry the bytes offered and
    // the room, on return the bytes consumed and produced. Negative on a fault. DecodeBlock gives 1 once the
    // stream's end is reached.
    virtual int EncodeBlock(const uint8_t* in, int& inCount, uint8_t* out, int& outCount) = 0;
    virtual int DecodeBlock(const uint8_t* in, int& inCount, uint8_t* out, int& outCount) = 0;
    // True while the decoder is inside a code or token, so that running out of input there is a fault.
    virtual bool DecodePending() const = 0;

    // Passes produced bytes on to the next buffer; false (and the error flag) when it does not take them all.
    bool PassOn(const uint8_t* data, int count);

    bool m_writing = false;
    EStreamBuf* m_next = nullptr;
    uint8_t* m_getStorage;
    int m_putSize;
    int m_getSize;
    bool m_open = false;
    bool m_end = false;
    bool m_error = false;

private:
    bool m_decodeFinished = false;
    bool m_inputEnded = false;
};

// The caller's memory block as the source or the sink of a chain.
class EMemBuf : public EStreamBuf
{
public:
    bool IsGood() const override { return m_block != nullptr; }
    int Underflow() override;
    int Overflow(int) override { return -1; }
    // Binds the block once; refused (null) when one is bound already or the block or size is missing.
    EStreamBuf* SetBuffer(uint8_t* block, int size) override;
    int Sync() override { return 0; }

    // Bytes written so far.
    int Written() const { return static_cast<int>(m_putNext - m_putBase); }

private:
    uint8_t* m_block = nullptr;
    int m_size = 0;
};

} // namespace compile
