#!/usr/bin/env python3
# Writes the seed corpus of every fuzz target into fuzz/corpus/<target>/.
# The seeds are small hand-made inputs in each target's input layout (see
# the comment at the top of each fuzz/*_fuzzer.cpp); run this again after a
# layout changes:  python3 fuzz/make_seeds.py fuzz/corpus
import struct, os, sys
root = sys.argv[1]
def put(target, name, data):
    d = os.path.join(root, target); os.makedirs(d, exist_ok=True)
    open(os.path.join(d, name), 'wb').write(data)

# A length byte and the text, in a field of `width` bytes.
def counted(text, width):
    b = text.encode('latin-1')[:width-1]
    return bytes([len(b)]) + b + bytes(width-1-len(b))

# One 624-byte users.tor record, its fields at the offsets the program reads.
def record(name, calls=0, ulf=0, dlf=0, ulkb=0, dlkb=0, msgs=0, access=10, cps=0, password='pw', lines=0):
    r = bytearray(624)
    def at(off, b): r[off:off+len(b)] = b
    at(0, counted(name, 37)); at(37, counted('Town', 51)); at(88, counted('Org', 51))
    at(139, counted('Street 1', 51)); at(190, counted('', 51)); at(241, counted('Flat 3', 51))
    at(292, bytes([5]) + b'a comment'.ljust(40, b'.'))
    at(373, counted(password, 16)); at(389, counted('555-1234', 16)); at(405, counted('555-9876', 16))
    at(421, counted('English', 9))
    for off, v in ((434, calls), (438, ulf), (442, dlf), (446, ulkb), (450, dlkb), (458, msgs), (555, cps)):
        at(off, struct.pack('<i', v))
    at(489, b'Z'); at(490, struct.pack('<h', lines)); at(493, struct.pack('<H', access))
    at(498, counted('ABCD', 27)); at(534, counted('2:5020/1', 16))
    return bytes(r)

def crlf(lines, final=True):
    return ('\r\n'.join(lines) + ('\r\n' if final else '')).encode('latin-1')

setup_ok = crlf(['/bbs', '255', '200'] + ['1', '0'] * 8)
setup_mixed = crlf(['bbs', '  255', '&HC8', '0', '1', 'Y', '', '1', '1', '0', '0', '9', '1', '1', '01', '0', '1', '1 ', 'N'])

# list_run: options, room, changed length, setup.dat length, setup.dat, users.tor.
def list_run(options, setup, users, room=0, changed=0):
    return bytes([options]) + struct.pack('<H', room) + struct.pack('<H', changed) + struct.pack('<H', len(setup)) + setup + users

users3 = record('Alice', 10, 1, 2, 30, 40, 5, 255, 2400) + record('Bob', 3, 0, 9, 0, 900, 1, 200, 33600) + record('Carol', 7, 4, 4, 44, 44, 0, 10, 14400)
users12 = b''.join(record('User %d' % i, calls=i * 7 % 13, ulf=i, dlf=12 - i, ulkb=i * 100, dlkb=(12 - i) * 50, msgs=i % 4, access=[10, 255, 200][i % 3], cps=1000 * i) for i in range(12))
odd = record('\xff' * 36, -1, -2147483648, 2147483647, -5, 0, 2147483647, 65535, -1, 'x' * 15, -1)
put('list_run', 'empty_user_file', list_run(0, setup_ok, b''))
put('list_run', 'three_users', list_run(0x18, setup_ok, users3))
put('list_run', 'twelve_users_old_files', list_run(0x02 | 0x08, setup_mixed, users12))
put('list_run', 'partial_last_record', list_run(0x10, setup_ok, users3[:936]))
put('list_run', 'extreme_values', list_run(0x18, setup_ok, odd + record('', 0, 0, 0, 0, 0, 0, 0, 0, '')))
put('list_run', 'disk_fills', list_run(0x01 | 0x02, setup_ok, users3, room=1500))
put('list_run', 'signal_pending', list_run(0x04 | 0x02, setup_ok, users3))
put('list_run', 'short_setup', list_run(0, crlf(['/bbs', '255']), users3))
crlf_names = record('Line\r\nbreaks\r\n', 50, 5, 5, 5, 5, 5, 10, 5) + record('\r\n' * 18, 60, 6, 6, 6, 6, 6, 10, 6)
put('list_run', 'names_with_line_ends', list_run(0x18, setup_ok, users12 + crlf_names))
put('list_run', 'user_file_grows', list_run(0x20 | 0x18, setup_ok, users3, changed=len(users3) * 4 + 100))
put('list_run', 'user_file_shrinks', list_run(0x20 | 0x08, setup_ok, users12, changed=1000))
put('list_run', 'user_file_emptied', list_run(0x20, setup_ok, users3, changed=0))
put('list_run', 'user_file_missing', list_run(0, crlf(['/', '255', '200'] + ['1'] * 16), users3))
put('list_run', 'no_mervo_directory', list_run(0, crlf(['/plain', '255', '200'] + ['1'] * 16), users3))

put('text_lines', 'setup_sample', setup_ok)
put('text_lines', 'numbers', crlf(['&H1F', '&O17', '&777', ' 1 2 3 ', '1.5e3', '-0', '+7', '2147483647.5', '-2147483648.5', '1D-2', '.', '1e999']))
put('text_lines', 'nul_ctrl_z', b'a\x00b\r\nno lf\rlf only\n\r\n\x1aafter')
put('text_lines', 'no_line_end', b'12345678901234567890')
put('text_lines', 'round_trip', b'\xff\xff\xff\xff\xff\xff\x1f\x80')

# Keys: a NUL and a PC scan code for a key without a character.
NUL = b'\x00'
def ext(code): return NUL + bytes([code])
UP, DOWN, LEFT, RIGHT, F10 = ext(72), ext(80), ext(75), ext(77), ext(68)
HOME, END, INS, DEL = ext(71), ext(79), ext(82), ext(83)
CLEFT, CRIGHT, CEND = ext(115), ext(116), ext(117)
# read_entry: row, column, prompt length, colours, keys.
def entry(row, col, prompt, colours, keys): return bytes([row - 1, col - 1, prompt, colours]) + keys
put('read_entry', 'plain', entry(2, 1, 0, 0x07, b'  abc  \r'))
put('read_entry', 'redo', entry(2, 1, 0, 0x07, b'a,b\r"a,b"\r'))
put('read_entry', 'editing_keys', entry(10, 30, 5, 0x1e, b'hello world' + HOME + INS + b'>> ' + END + CLEFT + CEND + LEFT + DEL + b'\x08\tX' + CRIGHT + RIGHT + RIGHT + b'\x1bnew\r'))
put('read_entry', 'long_wrapping', entry(24, 70, 11, 0x0f, b'x' * 300 + HOME + INS + b'yy' + UP + F10 + b'\r'))
put('read_entry', 'pending_column', entry(25, 1, 80, 0x07, b'\r' + b'q' * 90 + b'\r'))
put('read_entry', 'ctrl_c', entry(5, 5, 0, 0x07, b'abc\x03'))

# setup_editor: which setup.dat, options, room, keys.
def setup_keys(variant, options, room, keys): return bytes([variant, options, room]) + keys
put('setup_editor', 'leave', setup_keys(0, 0, 0, b'\x1b'))
put('setup_editor', 'save_unchanged', setup_keys(1, 0, 0, F10))
put('setup_editor', 'toggle_and_save', setup_keys(0, 0, 0, DOWN * 3 + b'\r' + RIGHT + b'\r' + LEFT + DOWN * 7 + UP + b'\rD'))
put('setup_editor', 'edit_path', setup_keys(2, 0, 0, b'\r   /New/Path  \r' + DOWN + b'\r' + b'a,b\r12\r' + UP * 2 + b'\r\r\x1b'))
put('setup_editor', 'long_entry', setup_keys(2, 0, 0, b'\r' + b'L' * 120 + b'\r' + F10))
put('setup_editor', 'disk_full', setup_keys(0, 1, 30, b'\r\r' + DOWN * 4 + b'\r' + F10))
put('setup_editor', 'ctrl_c', setup_keys(0, 0, 0, DOWN + b'\rabc\x03'))
put('setup_editor', 'keys_run_out', setup_keys(1, 0, 0, DOWN * 5 + b'P' + b'H' + b'M' + b'K'))

# script_editor: which set of files, options, room (two bytes), keys.
def script_keys(fileset, options, room, keys): return bytes([fileset, options]) + struct.pack('<H', room) + keys
put('script_editor', 'leave', script_keys(0, 0, 0, b'\x1b'))
put('script_editor', 'save_unchanged', script_keys(1, 0, 0, F10))
put('script_editor', 'edit_and_keep', script_keys(0, 0, 0, b'\r\r' + DOWN + b'\r  NEWNAME12345  \r' + DOWN * 5 + b'\r\r' + DOWN + b'\r' + F10 + DOWN + b'\r' + UP + b'\r' + b'x,y\r9\r\x1b' + F10))
put('script_editor', 'drop_changes', script_keys(2, 0, 0, UP + b'\r' + UP + b'\rlong entry text\r' + b'\x1b' + DOWN * 2 + b'\r' + b'P' * 11 + b'\r\r' + b'\x1b\x1b'))
put('script_editor', 'long_values', script_keys(2, 0, 0, DOWN * 2 + b'\r' + UP + b'\r\r' + b'H' * 10 + b'\r' + b'w' * 200 + b'\r' + b'D' + b'D'))
put('script_editor', 'disk_full', script_keys(0, 1, 200, DOWN + F10))
put('script_editor', 'ctrl_c', script_keys(1, 0, 0, b'\r' + DOWN + b'\rab\x03'))
