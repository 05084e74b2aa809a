const longFamily = 'A Family With A Name Longer Than Forty Bytes';

function fontLine(family, style) {
    const padding = ' '.repeat(Math.max(0, 40 - Buffer.byteLength(family)));
    return `${family}${padding}${style} `;
}

const fonts = [
    ['DejaVu Sans', 'Bold'],
    ['DejaVu Sans', 'Book'],
    ['DejaVu Sans Mono', 'Book'],
    ['DejaVu Serif', 'Bold'],
    ['DejaVu Serif', 'Book'],
    ['Noto Sans CJK SC', 'Bold'],
    ['Noto Sans CJK SC', 'Regular'],
    ['Noto Serif CJK SC', 'Regular'],
    [longFamily, 'Regular'],
    ...Array.from({ length: 40 }, (_, index) => [`Sample Face ${index + 1}`, 'Italic']),
];

const environment = [
    'DESKTOP_SESSION=plasma',
    'DISPLAY=:0',
    'GTK_IM_MODULE=fcitx',
    'HOME=/home/user',
    'LANG=zh_CN.UTF-8',
    'PATH=/usr/local/bin:/usr/bin:/bin',
    'PROXY=http://user:pass@proxy.example:3128',
    'QT_IM_MODULE=fcitx',
    'SERVICE_TOKEN=abcdef',
    'STRANGE=before\u202Eafter\u0007',
    'PIPED=one|two',
    'XMODIFIERS=@im=fcitx',
];

export const snapshot = {
    sysinfo: 'Linux 6.1.0-18-amd64  x86_64',
    vyrinfo: 'Version:12.1.0.1234',
    officeinfo:
        'LibreOffice Writer 文字处理 libreoffice --writer %U' +
        '|LibreOffice Calc 电子表格 libreoffice --calc %U',
    browserinfo: 'Mozilla Firefox 115.8.0esr|\uFFFD',
    fontinfo: fonts.map((font) => fontLine(...font)).join('|'),
    cpuInfo: Array(4).fill(' Example Processor 3000 @ 2.40GHz').join('|'),
    envInfo: environment.join('|'),
};

const nothing = {
    sysinfo: '',
    vyrinfo: 'Version:0.0.0.0',
    officeinfo: '',
    browserinfo: '\uFFFD',
    fontinfo: '',
    cpuInfo: '',
    envInfo: '',
};
const answers = { stratcheckenv: { result: snapshot }, exportsysinfo: { result: 'success' } };
/** The computer as a shell describes it, with two screens and an almost full disk. */
export const machine = {
    distribution: 'Debian GNU/Linux 12 (bookworm)',
    model: 'Example Computers Model 7',
    desktop: 'KDE',
    session: 'wayland',
    memory: { total: 16.4e9, available: 7.2e9, swapTotal: 0, swapFree: 0 },
    disks: [
        { place: '/', type: 'ext4', total: 250e9, free: 81e9, isReadOnly: false },
        { place: '/home', type: 'btrfs', total: 2 ** 40, free: 12 * 2 ** 30, isReadOnly: false },
    ],
    graphics: [{ name: 'Example Corporation UHD Graphics 620', driver: 'i915' }],
    screens: [
        { name: '', output: 'eDP-1', mode: '1920x1080' },
        { name: 'EX27\u202EU', output: 'DP-2', mode: '1440x2560' },
    ],
    languages: ['zh_CN', 'en_US'],
};
const described = {
    offers: ['task.machine', 'task.report'],
    answers: {
        stratcheckenv: { result: snapshot },
        'task.machine': { result: { end: 'done', machine } },
    },
};
const page = 'sysinfo.html';

const exportReport = (view) => view.locator('.report-tools > .el-button--primary').click();

export const scenes = [
    { name: 'sysinfo', page, answers, shows: 'Linux 6.1.0-18-amd64' },
    { name: 'sysinfo-machine', page, ...described, shows: '12 GiB free of 1 TiB' },
    {
        name: 'sysinfo-matches',
        page,
        ...described,
        act: async (view) => {
            await view.locator('.report-filter input').fill('de');
            await view.locator('.report-matches').waitFor();
        },
        shows: '3 matches in Fonts',
    },
    {
        name: 'sysinfo-hidden',
        page,
        ...described,
        act: (view) => view.locator('#tab-environment').click(),
        shows: 'also when copied and in the exported report',
    },
    {
        name: 'sysinfo-fonts',
        page,
        answers,
        act: (view) => view.locator('#tab-fonts').click(),
        shows: 'DejaVu Sans Mono',
    },
    {
        name: 'sysinfo-environment',
        page,
        answers,
        act: (view) => view.locator('#tab-environment').click(),
        shows: 'GTK_IM_MODULE',
    },
    {
        name: 'sysinfo-filter',
        page,
        answers,
        act: async (view) => {
            await view.locator('#tab-fonts').click();
            await view.keyboard.press('Control+f');
            await view.keyboard.type('sample 1');
        },
        shows: 'Sample Face 12',
    },
    {
        name: 'sysinfo-empty',
        page,
        answers: { stratcheckenv: { result: nothing } },
        act: (view) => view.locator('#tab-fonts').click(),
        shows: 'No fonts found.',
    },
    {
        name: 'sysinfo-export-cancelled',
        page,
        answers: { ...answers, exportsysinfo: { result: 'error' } },
        act: exportReport,
        shows: 'Nothing was saved',
    },
    {
        name: 'sysinfo-export-unanswered',
        page,
        answers: { ...answers, exportsysinfo: {} },
        act: exportReport,
        shows: 'cannot be opened from here',
    },
    {
        name: 'sysinfo-export-late',
        page,
        answers: { ...answers, exportsysinfo: { late: true, result: 'success' } },
        act: exportReport,
        shows: 'Collecting the report',
        later: 'The report should now be where you saved it.',
    },
    {
        name: 'sysinfo-read-again',
        page,
        answers: { ...answers, stratcheckenv: [answers.stratcheckenv, { never: true }] },
        act: async (view) => {
            await view.locator('#tab-environment').click();
            await view.keyboard.press('F5');
        },
        shows: 'Reading system information',
    },
    {
        name: 'sysinfo-failed',
        page,
        answers: { stratcheckenv: { result: 'error' } },
        shows: 'System information could not be read',
    },
    {
        name: 'sysinfo-unanswered',
        page,
        answers: { stratcheckenv: {} },
        shows: 'The assistant did not answer',
    },
    {
        name: 'sysinfo-late',
        page,
        answers: { ...answers, stratcheckenv: { late: true, ...answers.stratcheckenv } },
        shows: 'Reading system information',
        later: 'Linux 6.1.0-18-amd64',
    },
    {
        name: 'sysinfo-never',
        page,
        answers: { stratcheckenv: { never: true } },
        shows: 'Reading system information',
    },
];
