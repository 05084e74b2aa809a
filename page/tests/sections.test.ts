import { describe, expect, it } from 'vitest';
import { systemSnapshot } from '@/client/systemsnapshot';
import texts from '@/views/sysinfo/texts.en.json';
import { createTexts } from '@/frame/texts';
import { faceStyle } from '@/views/sysinfo/fontstyle';
import { isSecret, markdown, rawText, sectionsOf, wholeText } from '@/views/sysinfo/sections';
import { createClient } from '@/client';
import { offerGroups } from '@/views/home/offers';
import type { Tool } from '@/frame/tools';

const snapshot = systemSnapshot({
    sysinfo: 'Linux 6.1.0  x86_64',
    vyrinfo: 'Version:12.1.0.1',
    officeinfo: '',
    browserinfo: 'Firefox 115',
    fontinfo: '',
    cpuInfo: ' One| One',
    envInfo: 'API_TOKEN=abc|HOME=/home/user|ODD=a\u202Eb',
});
const { t } = createTexts('en', () => ({ sysinfo: texts }));
const sections = sectionsOf(snapshot, (key, values = {}, count = 1) => t(key, values, count));
const translate = (key: string) => t(key);
const none = new Set<string>();

describe('the sections of the report', () => {
    it('count equal processors in the overview', () => {
        expect(sections.overview.map(({ value }) => value)).toContain('2 × One');
    });

    it('name the suite that is looked after, and the one beside the assistant', () => {
        const suiteOf = (suiteVersion: string | null) =>
            sectionsOf({ ...snapshot, suiteVersion }, translate, { suite: 'LibreOffice 7.4' })
                .overview[1];
        expect(suiteOf(null)?.value).toBe('LibreOffice 7.4');
        expect(suiteOf('12.1.0.1')?.value).toBe('LibreOffice 7.4; 12.1.0.1');
    });

    it('hide secrets in copied text until they are revealed', () => {
        expect(wholeText(sections, translate, none)).not.toContain('abc');
        expect(wholeText(sections, translate, new Set(['API_TOKEN']))).toContain('API_TOKEN: abc');
    });

    it('hide secrets in copied raw data too, which stays JSON', () => {
        const raw = JSON.parse(rawText(snapshot, none)) as Record<string, string>;
        expect(raw.envInfo).not.toContain('abc');
        expect(raw.envInfo).toContain('HOME=/home/user');
        expect(raw.sysinfo).toBe('Linux 6.1.0  x86_64');
    });

    it('have a row for each family of fonts, drawn in its plain style', () => {
        const fonts = [
            { family: 'One', style: 'Bold' },
            { family: 'Two', style: 'Italic' },
            { family: 'One', style: 'Book' },
        ];
        const { fonts: rows } = sectionsOf({ ...snapshot, fonts }, translate);
        expect(rows).toEqual([
            { value: 'One', style: 'Bold, Book', face: 'Book' },
            { value: 'Two', style: 'Italic', face: 'Italic' },
        ]);
    });

    it('are Markdown without secrets, in which no value leaves its cell', () => {
        const odd = systemSnapshot({ ...snapshot.raw, envInfo: 'API_TOKEN=abc|A=x<b>|y\n*z*' });
        const text = markdown(sectionsOf(odd, translate), translate, none);
        expect(text).not.toContain('abc');
        expect(text).toContain('| A | x\\<b\\>\\|y⟨U+000A⟩\\*z\\* |');
    });

    it('name unseen characters in copied text', () => {
        expect(wholeText(sections, translate, none)).toContain('ODD: a⟨U+202E⟩b');
    });

    it.each([
        ['DB_PASSWORD', 'x', true],
        ['DB_PASSWORD_PROD', 'x', true],
        ['MYSQL_PWD', 'x', true],
        ['SMTP_PASS', 'x', true],
        ['GITHUB_TOKEN', 'x', true],
        ['HTTP_PROXY', 'http://user:word@host:1', true],
        ['REDIS_URL', 'redis://:word@host:1', true],
        ['HTTP_PROXY', 'http://host:1', false],
        ['SSH_ASKPASS', '/usr/bin/ssh-askpass', false],
        ['OLDPWD', '/home/user', false],
        ['EMPTY_TOKEN', '', false],
        ['PATH', '/usr/bin', false],
    ])('take %s=%s for a secret: %s', (name, value, expected) => {
        expect(isSecret(name, value)).toBe(expected);
    });
});

describe('a face', () => {
    it.each([
        ['Bold Italic', 700, 'italic'],
        ['SemiBold', 600, 'normal'],
        ['ExtraLight Oblique', 200, 'italic'],
        ['Book', 400, 'normal'],
        ['', 400, 'normal'],
    ])('of style %s is drawn with weight %i, %s', (style, fontWeight, fontStyle) => {
        expect(faceStyle('Noto Sans', style)).toEqual({
            fontFamily: '"Noto Sans"',
            fontWeight,
            fontStyle,
        });
    });

    it('cannot leave the quotes of its name', () => {
        expect(faceStyle('a", "b\\', '').fontFamily).toBe('"a\\", \\"b\\\\"');
    });
});

describe('the offers of the home page', () => {
    const tool = (group: Tool['group'], order: number): { tool: Tool } => ({
        tool: { group, order, icon: {}, type: '' },
    });

    it('stand in their groups by order, without empty groups and what the shell cannot do', () => {
        const elsewhere = { ...tool('help', 1).tool, isOffered: () => false };
        const modules = {
            '../b/tool.ts': tool('suite', 2),
            '../a/tool.ts': tool('suite', 1),
            '../elsewhere/tool.ts': { tool: elsewhere },
            '../sysinfo/tool.ts': tool('machine', 1),
        };
        const found = offerGroups(
            modules,
            createClient(() => undefined, {}),
        );
        expect(found.map((group) => [group.name, group.offers.map(({ page }) => page)])).toEqual([
            ['machine', ['sysinfo.html']],
            ['suite', ['a.html', 'b.html']],
        ]);
    });
});
