#!/usr/bin/env python3
"""Writes resources/program/Help/<context>.html for every help request of the
road: the window's purpose (purposes.tsv), what the window shows (the dump
the help road writes with RUVA_HELP_DUMP), and the messages its code gives.

usage: make-pages.py DUMP.jsonl
"""
import html, json, os, re, sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, 'resources', 'program', 'Help')
FOLDERS = ['core', 'masterdata', 'bills', 'printing', 'retail', 'queries', 'vouchers', 'gsp', 'wages', 'admin']


def sources():
    files = {}
    for folder in FOLDERS:
        for name in os.listdir(os.path.join(ROOT, folder)):
            if name.endswith(('.cpp', '.h')):
                with open(os.path.join(ROOT, folder, name), encoding='utf-8') as f:
                    files[os.path.join(folder, name)] = f.read()
    return files


def class_files(cls, files, seen=None):
    """The files that define cls and its bases inside the project."""
    seen = seen if seen is not None else set()
    if cls in seen:
        return []
    seen.add(cls)
    found = [p for p, text in files.items() if p.endswith('.cpp') and (cls + '::') in text]
    for p, text in files.items():
        m = re.search(r'class\s+' + cls + r'\s*:\s*public\s+(\w+)', text)
        if m and p.endswith('.h'):
            found += class_files(m.group(1), files, seen)
    return found


MESSAGE = re.compile(r'QStringLiteral\("([^"\\]*[\u4e00-\u9fff][^"\\]*[！？!?])"\)')


def messages(cls, files):
    found = []
    # The window's own files first, then those of the frame it builds on.
    for p in class_files(cls, files):
        for text in MESSAGE.findall(files[p]):
            text = text.strip()
            if text not in found and len(text) >= 4:
                found.append(text)
    return found


def meaning(text):
    if text.endswith(('吗？', '吗?')) or '是否' in text:
        return '系统请您确认：选“确定”继续，选“返回”或“取消”则不执行，窗口中的内容保持不变。'
    if '不能为空' in text or '请输入' in text or '请您输入' in text or '请选择' in text or text.startswith('请先'):
        return '必须填写或选择的内容还空着。操作没有执行，请补上提示的内容后再试。'
    if '不允许' in text or '超过' in text or '不能' in text or '不得' in text or '重复' in text or '错误' in text \
            or '不正确' in text or '无效' in text:
        return '输入的内容不符合要求，操作没有执行。请按提示修改后再试，已录入的其他内容不会丢失。'
    if '没有' in text or '不存在' in text:
        return '没有可以处理的数据或记录，操作没有执行。'
    if '成功' in text or '完成' in text or '已' in text:
        return '操作已经完成。'
    return '提示信息，阅读后按“确定”关闭。'


def plain(text):
    return text.replace('&', '').strip()


def alt_key(caption):
    m = re.search(r'&(\w)', caption)
    return 'Alt+' + m.group(1).upper() if m else ''


def purposes():
    table = {}
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'purposes.tsv'), encoding='utf-8') as f:
        for line in f:
            if line.startswith('#') or '\t' not in line:
                continue
            key, text = line.rstrip('\n').split('\t', 1)
            table[key] = text
    return table


def section(title, items):
    if not items:
        return ''
    return '<h2>%s</h2>\n<ul>\n%s</ul>\n' % (title, ''.join('<li>%s</li>\n' % i for i in items))


def window_part(row, purpose, msgs):
    title = row['title'].strip()
    parts = ['<h1>%s</h1>\n' % html.escape(title), '<p>%s</p>\n' % html.escape(purpose.replace('{title}', title))]
    fields = []
    for text in row['labels']:
        # A caption followed by the value it shows names the caption only.
        caption = plain(text).split('：', 1)[0].strip().rstrip(':')
        if caption and len(caption) <= 30 and caption != title and caption not in fields:
            fields.append(caption)
    fields = [html.escape(f) for f in fields]
    parts.append(section('窗口中的项目', fields))
    for box in row['boxes']:
        parts.append('<p>“%s”一栏中的项目按上面的顺序填写。</p>\n' % html.escape(plain(box)))
    if row['tabs']:
        parts.append(section('页面', [html.escape(plain(t)) for t in row['tabs']]))
    if row['columns']:
        parts.append(section('表格的列', [html.escape(plain(c)) for c in row['columns'] if plain(c)]))
    buttons = []
    for b in row['buttons']:
        name = re.sub(r'\(&\w\)', '', b).replace('&', '').strip()
        if not name or name in ('…', '...'):
            continue
        key = alt_key(b)
        buttons.append(html.escape(name) + ('（' + key + '）' if key else ''))
    parts.append(section('按钮', buttons))
    keys = ['Enter：移到下一个输入项（在按钮上按 Enter 或空格即按下该按钮）', 'Esc：关闭窗口', 'F9：打开计算器',
            'F1 或“帮助”按钮：打开本页']
    parts.append(section('常用按键', keys))
    if msgs:
        items = ['“%s”：%s' % (html.escape(m), html.escape(meaning(m))) for m in msgs[:20]]
        parts.append(section('提示信息及其含义', items))
    return ''.join(parts)


def main():
    files = sources()
    table = purposes()
    pages = {}
    with open(sys.argv[1], encoding='utf-8') as f:
        for line in f:
            row = json.loads(line)
            page = row['page']
            context = page.split('#', 1)[1] if '#' in page else os.path.basename(page)[:-5]
            key = (row['class'], row['title'].strip())
            pages.setdefault(context, {})
            pages[context].setdefault(key, row)
    os.makedirs(OUT, exist_ok=True)
    index = []
    for context, windows in sorted(pages.items(), key=lambda kv: int(kv[0])):
        body = []
        for (cls, title), row in windows.items():
            purpose = table.get(context) or table.get(cls)
            if not purpose:
                sys.exit('no purpose for %s %s' % (context, cls))
            body.append(window_part(row, purpose, messages(cls, files)))
        titles = '、'.join(html.escape(t) for (_, t) in windows)
        with open(os.path.join(OUT, context + '.html'), 'w', encoding='utf-8') as f:
            f.write('<!DOCTYPE html>\n<html lang="zh-CN"><head><meta charset="utf-8"><title>%s</title></head>\n'
                    '<body>\n%s<p><a href="index.html">帮助目录</a></p>\n</body></html>\n' % (titles, '<hr>\n'.join(body)))
        index.append('<li id="%s"><a href="%s.html">%s</a></li>\n' % (context, context, titles))
    with open(os.path.join(OUT, 'index.html'), 'w', encoding='utf-8') as f:
        f.write('<!DOCTYPE html>\n<html lang="zh-CN"><head><meta charset="utf-8"><title>帮助目录</title></head>\n'
                '<body>\n<h1>帮助目录</h1>\n<p>在任何窗口中按 F1 键或“帮助”按钮，打开该窗口的帮助页。</p>\n'
                '<ul>\n%s</ul>\n</body></html>\n' % ''.join(index))
    print(len(pages), 'pages')


main()
