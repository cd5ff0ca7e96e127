#!/usr/bin/env python3
"""Hostile folders for `mirune /mt`: mutated real pictures and mutated catalogs dropped into
a folder, and the sanitized browser run on it, niced and under a deadline, again and again.

    scripts/mirune-folder-campaign.py [--seconds N] [--seed N] [--program PATH] [--work DIR]

The pictures are made from samples/ with ImageMagick's convert in every format and kind the
browser reads (BMP 1/8/24 bits and RLE, JPEG baseline, progressive and grey, PNG with and
without alpha, palette, 16-bit grey and interlaced, TIFF plain, LZW, Deflate and Group 4,
GIF), with the real PSD documents of ../shared/fixtures/psd-real/ when they are there. The
catalog is the one the program writes for that folder. Each round drops mutated pictures
(some under another picture's extension, now and then a dangling link, a fifo or an empty
file), or the seed folder with a mutated catalog (its stream mutated and packed again, its
packed bytes mutated, or a gzip bomb), or both; a third of the rounds run the program twice,
the second time on the catalog the first wrote.

A run that ends with a status other than 0, 1 or 2, with a sanitizer's report, or past the
deadline (its threads' stacks are taken with gdb first) is kept in WORK/findings/. The
summary counts runs, folders, inputs, catalogs, exit statuses, and the longest wall and CPU
time of a run.
"""
import argparse, gzip, json, os, random, resource, shutil, struct, subprocess, sys, tempfile, time, zlib

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PICTURE_EXTS = ['.jpg', '.jpeg', '.tif', '.png', '.gif', '.bmp', '.psd', '.bmz', '.dvd']
INTERESTING32 = [0, 1, 0x7f, 0x80, 0xff, 0x7fff, 0x8000, 0xffff, 0x10000, 0x7fffffff, 0x80000000,
                 0xffffffff, 30000, 300000, 3000, 3001]
# The seed pictures: name, then convert's options between the sample and the output.
CONVERSIONS = [
    ('photo.jpg', ['-resize', '640x480']), ('prog.jpg', ['-resize', '300x200', '-interlace', 'JPEG']),
    ('grey.jpg', ['-resize', '500x400', '-colorspace', 'Gray']),
    ('photo.png', ['-resize', '320x240']),
    ('rgba.png', ['-resize', '320x240', '-alpha', 'set', '-channel', 'A', '-evaluate', 'set', '50%']),
    ('pal.png', ['-resize', '200x150', '-colors', '16']),
    ('grey16.png', ['-resize', '400x300', '-colorspace', 'Gray', '-depth', '16']),
    ('interlaced.png', ['-resize', '64x48', '-interlace', 'PNG']),
    ('rgb_lzw.tif', ['-resize', '320x240', '-compress', 'LZW']),
    ('g4.tif', ['-resize', '600x400', '-colorspace', 'Gray', '-threshold', '50%', '-compress', 'Group4',
                '-monochrome']),
    ('grey_zip.tif', ['-resize', '500x300', '-colorspace', 'Gray', '-compress', 'Zip']),
    ('plain.tif', ['-resize', '100x80', '-compress', 'None']),
    ('anim.gif', ['-resize', '200x150']), ('small.gif', ['-resize', '120x90', '-colors', '64']),
    ('bmp24.bmp', ['-resize', '160x120', '-type', 'TrueColor']),
    ('bmp8.bmp', ['-resize', '160x120', '-colors', '256', '-type', 'Palette']),
    ('BMP3:rle.bmp', ['-resize', '100x60', '-colors', '16', '-compress', 'RLE']),
    ('bmp1.bmp', ['-resize', '100x60', '-monochrome']),
]
REAL_PSDS = ['1layer', 'gray1', '4x4_8bit_rgb', 'oov-bitmap', 'adj-posterize_16bits_grayscale', 'cactus_top',
             'oov-indexed_transparent', '4x4_8bit_cmyk', '4x4_8bit_lab', 'transparentbg-gimp',
             'min-pattern-fill', '4x4_8bit_duotone', 'oov-grayscale32bit']


class Campaign:
    def __init__(self, args):
        self.rng = random.Random(args.seed)
        self.program = os.path.abspath(args.program)
        self.root = os.path.abspath(args.work)
        self.seeds = os.path.join(self.root, 'seeds')
        self.home = os.path.join(self.root, 'home')
        self.folder = os.path.join(self.root, 'round', 'f')
        self.deadline = args.deadline
        self.stats = {'runs': 0, 'folders': 0, 'inputs': 0, 'catalogs': 0, 'status': {}, 'findings': 0,
                      'longest_wall_s': 0.0, 'longest_cpu_s': 0.0}

    # ---- set-up ----
    def make_seeds(self):
        os.makedirs(self.seeds, exist_ok=True)
        sample = os.path.join(TOP, 'samples', 'harbour.jpg')
        for name, options in CONVERSIONS:
            kind, _, file = name.rpartition(':')  # "BMP3:rle.bmp": an older BMP form
            output = os.path.join(self.seeds, file)
            subprocess.run(['convert', sample] + options + [kind + ':' + output if kind else output], check=True)
        fixtures = os.path.join(TOP, '..', 'shared', 'fixtures', 'psd-real')
        for name in REAL_PSDS:
            path = os.path.join(fixtures, name + '.psd')
            if os.path.exists(path):
                shutil.copy(path, self.seeds)
        os.makedirs(os.path.join(self.home, '.config', 'QM-KESTREL'), exist_ok=True)
        os.makedirs(os.path.join(self.home, 'runtime'), mode=0o700, exist_ok=True)
        with open(os.path.join(self.home, '.config', 'QM-KESTREL', 'Mirune.conf'), 'w') as f:
            f.write('[EDIT_MODE]\nSAVE_MIRUNE=1\n')
        self.seed_names = sorted(n for n in os.listdir(self.seeds) if not n.startswith('.'))
        self.run(self.seeds, ['/mt', '/ipd'])
        self.seed_catalog = os.path.join(self.seeds, '.FolderInf')
        if not os.path.exists(self.seed_catalog):
            sys.exit('the program wrote no catalog for the seed folder')

    def env(self):
        e = {k: v for k, v in os.environ.items() if k not in ('DISPLAY', 'WAYLAND_DISPLAY', 'QT_QPA_PLATFORM')}
        e.update(HOME=self.home, XDG_CONFIG_HOME=self.home + '/.config', XDG_CACHE_HOME=self.home + '/.cache',
                 XDG_RUNTIME_DIR=self.home + '/runtime', LANG='C.UTF-8', LC_ALL='C.UTF-8',
                 ASAN_OPTIONS='detect_leaks=1:abort_on_error=0:exitcode=86',
                 UBSAN_OPTIONS='halt_on_error=1:print_stacktrace=1:exitcode=86',
                 LSAN_OPTIONS='suppressions=%s:exitcode=86' % os.path.join(TOP, 'scripts', 'lsan.supp'))
        return e

    def run(self, folder, switches):
        """Exit status (-999 past the deadline), standard error, wall and CPU seconds."""
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        start = time.time()
        p = subprocess.Popen(['nice', '-n', '15', self.program] + switches + [folder], env=self.env(),
                             stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                             cwd=self.root)
        try:
            _, err = p.communicate(timeout=self.deadline)
            code = p.returncode
        except subprocess.TimeoutExpired:
            stacks = subprocess.run(['gdb', '-p', str(p.pid), '-batch', '-ex', 'thread apply all bt 30'],
                                    stdout=subprocess.PIPE, stderr=subprocess.STDOUT).stdout
            p.kill()
            _, err = p.communicate()
            err += b'\n--- past the deadline; the threads then ---\n' + stacks
            code = -999
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
        return code, err.decode('utf-8', 'replace'), time.time() - start, cpu

    # ---- mutations ----
    def mutate(self, data):
        rng = self.rng
        b = bytearray(data)
        for _ in range(rng.choice([1, 1, 2, 3, 5])):
            if not b:
                b = bytearray(os.urandom(rng.randrange(1, 64)))
            n = len(b)
            op = rng.randrange(9)
            if op == 0:
                for _ in range(rng.randrange(1, 16)):
                    i = rng.randrange(n)
                    b[i] ^= 1 << rng.randrange(8)
            elif op == 1:
                del b[rng.randrange(n):]
            elif op == 2:
                i = rng.randrange(n)
                k = rng.randrange(1, 32)
                b[i:i + k] = os.urandom(k)
            elif op == 3:
                i = rng.randrange(n + 1)
                b[i:i] = os.urandom(rng.randrange(1, 256))
            elif op == 4:
                i = rng.randrange(min(n, 512))
                b[i:i + 4] = struct.pack(rng.choice(['<I', '>I']), rng.choice(INTERESTING32))
            elif op == 5:
                i = rng.randrange(n)
                chunk = b[i:i + rng.randrange(1, 4096)]
                j = rng.randrange(n + 1)
                b[j:j] = chunk
            elif op == 6:
                i = rng.randrange(n)
                del b[i:i + rng.randrange(1, 512)]
            elif op == 7:
                i = rng.randrange(min(n, 1024))
                b[i:i + 2] = struct.pack(rng.choice(['<H', '>H']), rng.choice([0, 1, 0xff, 0x7fff, 0x8000, 0xffff]))
            else:
                with open(os.path.join(self.seeds, rng.choice(self.seed_names)), 'rb') as f:
                    other = f.read()
                i = rng.randrange(n)
                j = rng.randrange(len(other))
                b = b[:i] + other[j:j + rng.randrange(1, 8192)]
        return bytes(b)

    def mutate_catalog(self, packed):
        rng = self.rng
        r = rng.random()
        if r < 0.15:
            return self.mutate(packed)
        stream = bytearray(gzip.decompress(packed))
        if r < 0.25:
            stream[4:8] = struct.pack('<I', rng.choice(INTERESTING32))
        elif r < 0.4:
            # A field of an entry record, and now and then a side or count of an image list.
            pos, fields = 8, []
            for _ in range(min(struct.unpack_from('<I', stream, 4)[0], 3000)):
                if pos + 12 > len(stream):
                    break
                fields += [pos, pos + 4, pos + 8]
                pos += 12 + struct.unpack_from('<I', stream, pos + 8)[0]
            if fields:
                f = rng.choice(fields)
                stream[f:f + 4] = struct.pack('<I', rng.choice(INTERESTING32 + [rng.getrandbits(32)]))
            images = stream.find(b'MIMG', max(pos - 1, 0))
            if images >= 0 and rng.random() < 0.5:
                k = images + rng.choice([4, 8])
                stream[k:k + 4] = struct.pack('<I', rng.choice(INTERESTING32))
        else:
            stream = bytearray(self.mutate(bytes(stream)))
        return gzip.compress(bytes(stream), compresslevel=1)

    def bomb(self):
        z = zlib.compressobj(9, zlib.DEFLATED, 31)
        out = z.compress(struct.pack('<II', 0x02214231, 3000))
        chunk = b'\0' * (1 << 20)
        for _ in range(self.rng.choice([150, 400])):
            out += z.compress(chunk)
        return out + z.flush()

    # ---- rounds ----
    def drop_pictures(self):
        rng = self.rng
        made = []
        for i, name in enumerate(rng.sample(self.seed_names, rng.randrange(3, 9))):
            with open(os.path.join(self.seeds, name), 'rb') as f:
                data = f.read()
            if rng.random() < 0.9:
                data = self.mutate(data)
            base, ext = os.path.splitext(name)
            if rng.random() < 0.15:
                ext = rng.choice(PICTURE_EXTS)
            path = os.path.join(self.folder, '%s_%d%s' % (base, i, ext))
            with open(path, 'wb') as f:
                f.write(data)
            made.append(path)
        extra = rng.random()
        if extra < 0.05:
            os.symlink(os.path.join(self.folder, 'gone.jpg'), os.path.join(self.folder, 'dangling.jpg'))
        elif extra < 0.08:
            os.symlink(made[0], os.path.join(self.folder, 'short.jpg.lnk'))
        elif extra < 0.10:
            os.mkfifo(os.path.join(self.folder, 'pipe.png'))
        elif extra < 0.12:
            open(os.path.join(self.folder, 'empty.psd'), 'wb').close()
        self.stats['inputs'] += len(made)

    def drop_catalog(self):
        for name in self.seed_names:
            shutil.copy2(os.path.join(self.seeds, name), os.path.join(self.folder, name))
        with open(self.seed_catalog, 'rb') as f:
            packed = f.read()
        data = self.bomb() if self.rng.random() < 0.02 else self.mutate_catalog(packed)
        with open(os.path.join(self.folder, '.FolderInf'), 'wb') as f:
            f.write(data)
        self.stats['catalogs'] += 1

    def round(self, number):
        shutil.rmtree(os.path.dirname(self.folder), ignore_errors=True)
        os.makedirs(self.folder)
        kind = self.rng.random()
        if kind < 0.55:
            self.drop_pictures()
        elif kind < 0.85:
            self.drop_catalog()
        else:
            self.drop_catalog()
            self.drop_pictures()
        self.stats['folders'] += 1
        switches = ['/mt', '/ipd'] if self.rng.random() < 0.7 else ['/mt']
        for _ in range(2 if self.rng.random() < 0.3 else 1):
            code, err, wall, cpu = self.run(self.folder, switches)
            s = self.stats
            s['runs'] += 1
            s['status'][str(code)] = s['status'].get(str(code), 0) + 1
            s['longest_wall_s'] = round(max(s['longest_wall_s'], wall), 1)
            s['longest_cpu_s'] = round(max(s['longest_cpu_s'], cpu), 2)
            if code in (0, 1, 2) and 'Sanitizer' not in err and 'runtime error' not in err:
                continue
            s['findings'] += 1
            keep = os.path.join(self.root, 'findings', 'round-%05d-status%d' % (number, code))
            shutil.copytree(os.path.dirname(self.folder), keep, symlinks=True,
                            ignore=shutil.ignore_patterns('pipe.png'))
            with open(os.path.join(keep, 'stderr.txt'), 'w') as f:
                f.write(err)
            with open(os.path.join(keep, 'switches.txt'), 'w') as f:
                f.write(' '.join(switches) + '\n')
            print('finding:', keep, flush=True)
            break


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('--seconds', type=float, default=1800)
    parser.add_argument('--seed', type=int, default=1)
    parser.add_argument('--deadline', type=int, default=300, help='seconds a run may take')
    parser.add_argument('--program', default=os.path.join(TOP, 'build', 'test', 'browser', 'shell', 'mirune'))
    parser.add_argument('--work', default=None)
    args = parser.parse_args()
    if args.work is None:
        args.work = tempfile.mkdtemp(prefix='mirune-campaign-')
    campaign = Campaign(args)
    campaign.make_seeds()
    start = time.time()
    number = 0
    while time.time() - start < args.seconds:
        number += 1
        campaign.round(number)
        if number % 25 == 0:
            print(json.dumps(dict(campaign.stats, elapsed_s=round(time.time() - start))), flush=True)
    print('done', json.dumps(dict(campaign.stats, elapsed_s=round(time.time() - start))), flush=True)
    return 1 if campaign.stats['findings'] else 0


if __name__ == '__main__':
    sys.exit(main())
